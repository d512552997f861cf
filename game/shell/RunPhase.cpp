/*
 * Moves the run of a level copy from phase to phase. Most changes check the phase or outcome they
 * may start from and otherwise do nothing, so a late or repeated call cannot move the run
 * backwards. Settle and Leave are one-time latches that NewCopy opens again.
 */
#include "game/shell/RunPhase.h"

#include "engine/core/WorldLocal.h"

namespace game {

RunPhase& RunPhase::Current() {
  static engine::WorldLocal<RunPhase> current;
  return current.get();
}

// paused_ is left alone, so a pause outlasts the change of copy until Resume or Reset.
void RunPhase::NewCopy(bool straightIn) {
  ++copy_;
  phase_ = straightIn ? Phase::Flight : Phase::BeforePlay;
  outcome_ = Outcome::None;
  settled_ = false;
  leaving_ = false;
}

void RunPhase::StartFlight() {
  if (phase_ == Phase::BeforePlay) phase_ = Phase::Flight;
}

void RunPhase::StartRunning() {
  if (phase_ == Phase::BeforePlay || phase_ == Phase::Flight) phase_ = Phase::Running;
}

bool RunPhase::End(Outcome outcome) {
  if (over() || outcome == Outcome::None) return false;
  outcome_ = outcome;
  phase_ = Phase::Ending;
  return true;
}

void RunPhase::ShowResult() {
  // Needs an earlier End, and also brings a replay back to the panel.
  if (over()) phase_ = Phase::ResultPanel;
}

void RunPhase::ShowReplay() {
  if (phase_ == Phase::ResultPanel) phase_ = Phase::Replay;
}

void RunPhase::EndReplay() {
  if (phase_ == Phase::Replay) phase_ = Phase::ResultPanel;
}

bool RunPhase::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

bool RunPhase::Settle() {
  if (settled_) return false;
  settled_ = true;
  return true;
}

const char* RunPhase::Name(Phase phase) {
  switch (phase) {
    case Phase::BeforePlay:
      return "before play";
    case Phase::Flight:
      return "flight";
    case Phase::Running:
      return "running";
    case Phase::Ending:
      return "ending";
    case Phase::ResultPanel:
      return "result panel";
    case Phase::Replay:
      return "replay";
    case Phase::Paused:
      return "paused";
  }
  return "?";
}

}  // namespace game
