#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/System.h"
#include "engine/core/World.h"
#include "game/shell/GamePlayManager.h"

namespace game {

// One input change as the game saw it: a pointer event, a key going down or up, a wheel turn,
// the app going to the background (`down`) or coming back before the frame.
struct LoggedInput {
  enum class Kind : uint8_t { Pointer, Key, Wheel, AppPause };
  uint32_t frame = 0;  // frames since the level copy, the copy's own frame being 0
  Kind kind = Kind::Pointer;
  uint8_t code = 0;  // the pointer's phase, or the key
  bool down = false;
  int16_t id = 0;  // the pointer
  glm::vec2 position{0.0f};
  float steps = 0.0f;  // the wheel
};

// Everything a re-simulation of one level's run needs, the game being deterministic with a
// fixed physics step and one seeded generator: how and from what state its level copy was made,
// and each frame since then, its real-time step and its input. The game time of each frame
// follows from those, as the game sets its own time scale.
struct RunRecord {
  int level = 0;
  GamePlayManager::CopyCause cause = GamePlayManager::CopyCause::Scene;
  engine::World::Clock clock;  // as the frame of the copy began
  std::mt19937 random;         // just before the copy
  nlohmann::json settings;     // just before the copy
  glm::vec2 screenSize{0.0f};
  // The game had its music and sound managers: their random picks of a clip draw from the one
  // generator, so a re-simulation needs them too (on its own silent audio).
  bool withAudio = false;
  std::vector<float> steps;  // real-time delta of each frame
  std::vector<LoggedInput> inputs;
  // The hero's place at the end of each frame (zero before it is found): a re-simulation that
  // strays from it is not the run.
  std::vector<glm::vec3> heroPath;
  int deathFrame = -1;  // the frame the hero died in, -1 while it lives
  glm::vec3 deathPosition{0.0f};
  // Set when the record can no longer stand for the run: too long, or the window changed.
  bool broken = false;

  bool replayable() const { return deathFrame >= 0 && !broken; }
  // Memory held by the per-frame part.
  size_t bytes() const {
    return steps.capacity() * sizeof(float) + heroPath.capacity() * sizeof(glm::vec3) +
           inputs.capacity() * sizeof(LoggedInput);
  }
};

// Keeps the record of the current level's run, from each level copy to the hero's death. A
// system of the game's own world (a re-simulation keeps none).
class RunLog : public engine::System {
 public:
  // Ten minutes at 60 frames a second, paused or not: a level takes two at most.
  static constexpr size_t kMaxFrames = 60 * 60 * 10;

  explicit RunLog(engine::World& world);
  ~RunLog() override;

  void OnInput() override;
  void OnEndOfFrame() override;
  void OnApplicationPause(bool paused) override;

  // The run that ended in the hero's death, while its level copy is the current one.
  std::shared_ptr<const RunRecord> LastDeath() const;
  const RunRecord* current() const { return record_.get(); }

 private:
  void OnLevelCopy(int level, GamePlayManager::CopyCause cause);

  std::shared_ptr<RunRecord> record_;
  bool recording_ = false;
  // This frame's step and input, kept until it is known whether a copy starts a record in it.
  float frameStep_ = 0.0f;
  std::vector<LoggedInput> frameInputs_;
  std::vector<LoggedInput> pauses_;  // since the last frame, for the next one
};

}  // namespace game
