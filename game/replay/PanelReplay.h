#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BackTarget.h"

namespace game {

class ReplayRun;

// "Why did I die": over the lose panel, the last seconds of the run before the death, seen from
// the gameplay camera at half speed. The run is simulated again from its log beside the game
// (ReplayRun): first fast, out of sight, up to the start of the shown part, behind a loading
// caption; then each logged frame is shown for two frames of the screen. SKIP, the back button
// or Escape end it at any moment; so does the death frame's end, after a short hold. Then the
// lose panel is back as it was.
class PanelReplay : public engine::Behaviour, public BackTarget {
 public:
  static constexpr float kShownSeconds = 3.0f;
  static constexpr int kScreenFramesPerStep = 2;  // half speed
  static constexpr float kHoldSeconds = 1.0f;     // on the death frame, real time
  // Frames re-simulated per screen frame while loading (0.1 to 0.3 ms each): a count, not a
  // time budget, so a run that watches replays still repeats frame for frame with its seed. The
  // frame that builds the aside scene runs none, and the next runs only its first (the level
  // copy), so no screen frame carries two of those.
  static constexpr int kFastForwardFrames = 90;

  engine::Ref<engine::Button> BtnSkip;
  engine::Ref<engine::SceneObject> captionReplay;
  engine::Ref<engine::SceneObject> captionLoading;
  // Under the loading caption: how far the fast-forward to the shown seconds has come, 0..1.
  engine::Ref<engine::Image> loadingBar;
  // The panel the replay covers (the lose panel): hidden while it plays, then shown again.
  engine::Ref<engine::SceneObject> coveredPanel;
  // The run's own controls (the pause button): hidden too, or they would sit over the replay.
  engine::Ref<engine::SceneObject> coveredHud;

  enum class Stage { Loading, Playing, Holding, Closed };
  Stage stage() const { return stage_; }
  const ReplayRun* run() const { return run_.get(); }

  // Whether the current level's run ended in a death that can be replayed.
  static bool Available(engine::World& world);
  // The replay over `covered` (the lose panel), which it hides while it plays.
  static void Open(engine::World& world, engine::SceneObject& covered);
  // Registers the lose panel's way in (the UI cannot include this room).
  static void OpenDoor();

  // What the replay tells an observer (the trace): "start", "end", "skip", "drift".
  using Observer = std::function<void(std::string_view what, const nlohmann::json& detail)>;
  static void SetObserver(Observer observer) { observer_.get() = std::move(observer); }

  PanelReplay();
  ~PanelReplay() override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ClickSkip();
  void OnBack() override { ClickSkip(); }

 private:
  void Show();
  void Close(std::string_view why);
  void Tell(std::string_view what, const nlohmann::json& detail = nlohmann::json::object());

  static inline engine::WorldLocal<Observer> observer_;

  std::unique_ptr<ReplayRun> run_;
  Stage stage_ = Stage::Loading;
  int firstShown_ = 0;
  int screenFrames_ = 0;
  double holdUntil_ = 0.0;
  double loadingSeconds_ = 0.0;
  bool hudWasShown_ = false;
  bool builtThisFrame_ = false;
};

}  // namespace game
