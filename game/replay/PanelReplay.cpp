/*
 * Runs the logged run again in a world of its own and shows its last seconds in place of the live
 * scene. Open has the HUD make the panel, Start builds the run, and Update carries it from Loading
 * through Playing to Holding, while Close can end it from any of these. The live RenderScene is
 * handed pointers into the scene that run_ owns, so they must be cleared before run_ is freed.
 * OnDestroy does that and brings back what Start hid.
 */
#include "game/replay/PanelReplay.h"

#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"
#include "game/replay/ReplayRun.h"
#include "game/replay/RunLog.h"
#include "game/shell/RunPhase.h"
#include "game/ui/PanelBind.h"
#include "game/ui/ReplayDoor.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

// Measures the cost of loading only: no step count or stage change depends on it.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Defined here because the header only forward-declares ReplayRun, and destroying run_ needs the
// complete type.
PanelReplay::PanelReplay() = default;
PanelReplay::~PanelReplay() = default;

bool PanelReplay::Available(engine::World& world) {
  const RunLog* log = world.FindSystem<RunLog>();
  return log != nullptr && log->LastDeath() != nullptr && ReplayRun::CanBuild();
}

void PanelReplay::Open(engine::World& world, engine::SceneObject& covered) {
  // A second press before the replay covers the panel opens nothing more.
  if (!Available(world) || world.FindObjectOfType<PanelReplay>()) return;
  UIGamePlay* hud = world.FindObjectOfType<UIGamePlay>();
  engine::SceneObject* panel = hud != nullptr ? hud->OpenPanel(UIGamePlay::kPanelReplay) : nullptr;
  PanelReplay* replay = panel != nullptr ? panel->GetBehaviour<PanelReplay>() : nullptr;
  if (replay == nullptr) return;
  // Start hides both objects, so they have to be set before it runs.
  replay->coveredPanel.Reset(&covered);
  replay->coveredHud.Reset(hud->UIPlay.get());
}

void PanelReplay::OpenDoor() {
  ReplayDoor::Set({&PanelReplay::Available, &PanelReplay::Open});
}

void PanelReplay::Tell(std::string_view what, const nlohmann::json& detail) {
  if (const Observer& observer = observer_.get()) observer(what, detail);
}

void PanelReplay::Start() {
  RunPhase::Current().ShowReplay();
  BindClick(BtnSkip, *this, &PanelReplay::ClickSkip);
  SetShown(coveredPanel, false);
  // Read before the hiding below, so that OnDestroy does not show a HUD that was already hidden.
  hudWasShown_ = coveredHud && coveredHud->activeSelf();
  SetShown(coveredHud, false);
  SetShown(captionReplay, false);
  SetShown(captionLoading, true);
  const RunLog* log = world().FindSystem<RunLog>();
  std::shared_ptr<const RunRecord> record = log != nullptr ? log->LastDeath() : nullptr;
  const double began = Now();
  if (record != nullptr) run_ = std::make_unique<ReplayRun>(record);
  loadingSeconds_ = Now() - began;
  if (!run_ || !run_->ok()) {
    engine::Log::Error("Replay: no run to replay");
    Close("skip");
    return;
  }
  // Steps are summed back from the death frame until they reach kShownSeconds; a shorter run
  // starts at 0. With steps of 0.5 s and death at frame 100, this gives 95, so six frames are
  // shown, the death frame included.
  firstShown_ = run_->FrameBeforeDeath(kShownSeconds);
  builtThisFrame_ = true;
  world().GetSystem<engine::RenderScene>().shownNext =
      &run_->world().GetSystem<engine::RenderScene>();
  Tell("start", {{"level", record->level},
                 {"frames", record->deathFrame + 1},
                 {"shown", record->deathFrame + 1 - firstShown_},
                 {"logBytes", record->bytes()}});
}

void PanelReplay::Update() {
  if (!run_ || stage_ == Stage::Closed) return;
  // Paused (the app went to the background): the replay waits with the game.
  if (RunPhase::Current().paused()) return;
  if (stage_ == Stage::Loading) {
    // The aside scene was built in this frame's start: its first frame, which copies the level,
    // comes in a frame of its own next, and only then the fast-forward.
    if (builtThisFrame_) {
      builtThisFrame_ = false;
      return;
    }
    const double began = Now();
    // With firstShown_ at 200, successive updates reach frames 1, 91, 181 and 200; the loop's
    // bound keeps the first shown frame from being run early.
    const int steps = run_->frame() == 0 ? 1 : kFastForwardFrames;
    for (int i = 0; i < steps && run_->frame() < firstShown_; ++i) run_->Step();
    loadingSeconds_ += Now() - began;
    // A run short enough to be shown whole has firstShown_ at 0: nothing to divide by, and Show
    // follows at once.
    if (loadingBar && firstShown_ > 0) {
      loadingBar->fillAmount =
          static_cast<float>(run_->frame()) / static_cast<float>(firstShown_);
    }
    if (run_->drifted()) {
      Close("drift");
      return;
    }
    if (run_->frame() >= firstShown_) Show();
    return;
  }
  if (stage_ == Stage::Holding) {
    if (engine::Time::unscaledTime >= holdUntil_) Close("end");
    return;
  }
  // Each logged frame stays on screen for kScreenFramesPerStep frames: the run at half speed,
  // its own steps replayed in order.
  if (++screenFrames_ % kScreenFramesPerStep != 0) return;
  // Show leaves the counter at 1, so steps fall on counts 2, 4, 6; paused updates don't count.
  run_->Step();
  if (run_->drifted()) {
    Close("drift");
    return;
  }
  if (!run_->finished()) return;
  // A run can finish without drifting and still fail here, by dying on another frame or ending too
  // far from the logged death position.
  if (!run_->matches()) {
    Close("drift");
    return;
  }
  stage_ = Stage::Holding;
  holdUntil_ = engine::Time::unscaledTime + kHoldSeconds;
}

void PanelReplay::Show() {
  stage_ = Stage::Playing;
  SetShown(captionLoading, false);
  SetShown(captionReplay, true);
  // The first shown frame is the next one run: shown once it has run.
  screenFrames_ = kScreenFramesPerStep - 1;
  engine::RenderScene& scene = world().GetSystem<engine::RenderScene>();
  scene.shownInstead = &run_->world().GetSystem<engine::RenderScene>();
  scene.shownNext = nullptr;
  Tell("loaded", {{"frame", run_->frame()}, {"ms", loadingSeconds_ * 1000.0}});
}

void PanelReplay::ClickSkip() {
  Close("skip");
}

void PanelReplay::Close(std::string_view why) {
  // The first reason wins; later calls neither report nor destroy again.
  if (stage_ == Stage::Closed) return;
  stage_ = Stage::Closed;
  nlohmann::json detail = nlohmann::json::object();
  if (run_ && run_->ok()) {
    // frame() is the next frame to run, so the last one run is one less, or -1 before the first
    // step.
    detail["frame"] = run_->frame() - 1;
    detail["death"] = run_->deathFrame();
    if (why == "drift") {
      detail["drift"] = run_->drift();
      detail["driftFrame"] = run_->driftFrame();
      engine::Log::Info("Replay: the re-simulation strayed from the run at frame " +
                        std::to_string(run_->drifted() ? run_->driftFrame() : run_->frame() - 1) +
                        "; back to the lose panel");
    }
  }
  Tell(why, detail);
  // Restoring the screen is left to OnDestroy, so it also happens when the panel is destroyed
  // without Close.
  engine::Destroy(&gameObject());
}

void PanelReplay::OnDestroy() {
  if (auto* scene = world().FindSystem<engine::RenderScene>()) {
    scene->shownInstead = nullptr;
    scene->shownNext = nullptr;
  }
  run_.reset();
  SetShown(coveredPanel, true);
  if (hudWasShown_) SetShown(coveredHud, true);
  RunPhase::Current().EndReplay();
}

}  // namespace game
