/*
 * Holds the process-wide clock values and moves them in and out of a State, so that one set of
 * statics can serve several worlds in turn.
 */
#include "engine/core/Time.h"

namespace engine {

double Time::time = 0.0;
double Time::unscaledTime = 0.0;
float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1.0f;
float Time::speedFactor = 1.0f;
long Time::frameCount = 0;
bool Time::inFixedStep = false;

// Clearing the holds does not touch timeScale, so it is set to 1 here as well.
void Time::Reset() {
  time = 0.0;
  unscaledTime = 0.0;
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  timeScale = 1.0f;
  speedFactor = 1.0f;
  frameCount = 0;
  inFixedStep = false;
  TimeScale::Clear();
}

Time::State Time::Save() {
  return {time,      unscaledTime, deltaTime,  unscaledDeltaTime, fixedDeltaTime,
          timeScale, speedFactor,  frameCount, inFixedStep, TimeScale::holds()};
}

// The saved timeScale and the saved holds belong together: SetHolds does not work out the scale
// again.
void Time::Restore(const State& s) {
  time = s.time;
  unscaledTime = s.unscaledTime;
  deltaTime = s.deltaTime;
  unscaledDeltaTime = s.unscaledDeltaTime;
  fixedDeltaTime = s.fixedDeltaTime;
  timeScale = s.timeScale;
  speedFactor = s.speedFactor;
  frameCount = s.frameCount;
  inFixedStep = s.inFixedStep;
  TimeScale::SetHolds(s.holds);
}

}  // namespace engine
