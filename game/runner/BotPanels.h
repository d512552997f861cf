#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class PanelLose;
class PanelWin;

// What the bot does between runs, as a player chasing progress would: on the win panel it
// watches the video for the bigger reward when one is ready (and sits through it until the
// reward, then closes it), else it goes on; on the lose panel it buys what helps and retries;
// on the before-play screen it spends its gold on upgrades, cheapest first, before it starts.
// With `watchReplays` it first looks at the death replay of each lose panel, letting every
// other one run to its end and skipping the rest after a second of it.
class BotPanels {
 public:
  using Tap = std::function<void(glm::vec2 window)>;

  explicit BotPanels(engine::World& world) : world_(world) {}

  bool takesVideos = true;  // false: "no thanks" on every win panel

  // Looks at the screens at real time `now`; taps through `tap` when there is something to
  // press. Returns true while a panel or a video holds the bot (the run waits).
  bool Act(double now, const Tap& tap);
  // The before-play screen: true after a purchase, so the next look comes after its notice.
  bool SpendGold(const Tap& tap);

  bool watchReplays = false;
  // Seconds of a replay the bot watches before it skips one.
  static constexpr double kReplayGlance = 1.0;

  int videosWatched() const { return videos_; }
  int replaysWatched() const { return replays_; }
  int upgradesBought() const { return upgrades_; }

 private:
  bool OnVideo(double now, const Tap& tap);
  bool OnWinPanel(double now, const Tap& tap);
  bool OnLosePanel(double now, const Tap& tap);
  bool OnReplay(double now, const Tap& tap);

  engine::World& world_;
  engine::Ref<PanelWin> lastWin_;
  engine::Ref<engine::SceneObject> replaySeen_;     // the lose panel waited on for its card
  engine::Ref<engine::SceneObject> replayedPanel_;  // the lose panel whose replay was asked for
  engine::Ref<engine::SceneObject> watching_;       // the replay being watched
  double replayShownAt_ = -1.0;
  int replays_ = 0;
  int videoTries_ = 0;
  double nextTap_ = 0.0;
  int videos_ = 0;
  int upgrades_ = 0;
};

}  // namespace game
