#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/platform/Input.h"
#include "game/content/level/LevelData.h"
#include "game/runner/BotBoss.h"
#include "game/runner/BotPanels.h"
#include "game/runner/BotTutorial.h"

namespace game {

class GamePlayManager;
class LevelManager;

// A bot that plays the gameplay scene as a player would, through the same pointer input: it taps
// the tap-to-start button, reads the road ahead from the level file, swipes on the touch area to
// change lane, jump and slide, taps to strike enemies and the boss; between runs BotPanels takes
// the rewards and buys the upgrades. For headless runs, demos and play tests.
class AutoPlayer : public engine::System {
 public:
  enum class Move { None, Left, Right, Jump, Slide, Tap };

  // What the hero sees of the road: its lane and depth.
  struct View {
    int lane = 0;
    float z = 0.0f;
  };

  explicit AutoPlayer(engine::World& world) : System(world), panels_(world), boss_(world) {}

  // The move to make now on `level` (pure, so it can be checked on any level).
  static Move Decide(const LevelData& level, const View& view);

  // A player's reaction time: every swipe and tap of a run lands this long after what it answers.
  // The road itself is known ahead, so road moves are aimed at where the hero will be by then.
  void SetReactionDelay(double seconds);
  double reactionDelay() const { return reactionDelay_; }
  // Whether the bot watches the win panel's video for the bigger reward (it does by default).
  void SetTakesVideos(bool takes) { panels_.takesVideos = takes; }

  // On each lose panel, the death replay first.
  void SetWatchReplays(bool watch) { panels_.watchReplays = watch; }

  // A bot put down stops looking and playing: benchmarks that reach a moment with it then time
  // the game's own frames.
  void SetPlaying(bool playing) { playing_ = playing; }

  int gestures() const { return gestures_; }
  const BotPanels& panels() const { return panels_; }
  const BotTutorial& tutorial() const { return tutorial_; }

  // Looks at the scene after the frame and queues the next frames' pointer events.
  void OnEndOfFrame() override;

 private:
  struct Scheduled {
    long frame;
    engine::PointerEvent event;
  };
  void Gesture(Move move);
  void TapAt(glm::vec2 window);
  bool PressButton(const char* name);
  bool Busy() const { return !queue_.empty(); }
  void Play();
  // Road dodges decided while the last lane change is still queued (with a reaction time).
  void PlayAhead();
  void Commit(Move move, int lane, double now);
  // The spawner of the level copy `host` plays, looked up once a copy.
  const LevelManager* Spawner(const GamePlayManager& host);

  BotPanels panels_;
  BotBoss boss_;
  BotTutorial tutorial_;
  std::vector<Scheduled> queue_;
  engine::Ref<engine::SceneObject> level_;
  engine::Ref<engine::SceneObject> spawnerLevel_;  // the level copy spawner_ was looked up in
  engine::Ref<LevelManager> spawner_;
  std::optional<LevelData> data_;
  double nextTapTime_ = 0.0;
  bool sawHud_ = false;
  double nextActionTime_ = 0.0;
  int gestures_ = 0;
  double reactionDelay_ = 0.0;
  bool playing_ = true;
  double slideEnds_ = 0.0;  // when the body stands up again after the bot's last slide
  long reactionFrames_ = 0;
  Move queuedMove_ = Move::None;  // the last road move queued, and the lane it leads to
  int plannedLane_ = 0;
};

}  // namespace game
