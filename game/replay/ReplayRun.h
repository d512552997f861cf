#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/WorldLocal.h"
#include "game/replay/RunLog.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

// A re-simulation of a logged run, in a world made aside and built as the gameplay scene was,
// with an in-memory copy of the settings: it is fed the logged steps and input in order, so it
// replays the run itself. Nothing of it reaches the game's own world, its settings file or its
// sound: its music and sound managers (there when the game had them) play into the aside world's
// own silent audio system, and vibration is off in its settings.
class ReplayRun {
 public:
  // Builds the gameplay scene into an aside world for template `level`; the scene's content
  // registers it (this room cannot build scenes). Without it there is no replay.
  using SceneBuilder =
      std::function<void(engine::World& world, int level, bool copyOnStart, bool withAudio)>;
  static void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  static bool CanBuild() { return static_cast<bool>(builder_.get()); }

  // The hero's place at the death frame may differ this much from the run's.
  static constexpr float kTolerance = 1e-4f;

  explicit ReplayRun(std::shared_ptr<const RunRecord> record);
  ~ReplayRun();
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  bool ok() const { return world_ != nullptr; }
  // Runs the next logged frame; false once the death frame has run (or nothing was built).
  bool Step();
  // Frames run so far; the last one run is frame() - 1.
  int frame() const { return next_; }
  int deathFrame() const { return record_->deathFrame; }
  bool finished() const { return next_ > record_->deathFrame; }
  // After the death frame: whether the hero died there, where the run's hero did, having kept
  // to the run's path all along.
  bool matches() const;
  // The hero strayed from the run's path: from frame driftFrame() on.
  bool drifted() const { return drifted_; }
  int driftFrame() const { return driftFrame_; }
  // From the run's place at the death frame (or where the hero is now).
  float drift() const;
  glm::vec3 heroPosition() const { return heroPosition_; }
  bool heroDied() const { return heroDied_; }
  // The first frame shown: `seconds` of the run's real time before the death frame.
  int FrameBeforeDeath(float seconds) const;
  const RunRecord& record() const { return *record_; }
  engine::World& world() { return *world_; }

 private:
  class Enter;

  static inline engine::WorldLocal<SceneBuilder> builder_;

  std::shared_ptr<const RunRecord> record_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::World> world_;
  int next_ = 0;
  size_t nextInput_ = 0;
  bool heroDied_ = false;
  bool drifted_ = false;
  int driftFrame_ = -1;
  int diedAt_ = -1;
  glm::vec3 heroPosition_{0.0f};
};

}  // namespace game
