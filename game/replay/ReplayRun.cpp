#include "game/replay/ReplayRun.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/Extension.h"
#include "game/shell/KeySave.h"
#include "game/ui/UIGamePlay.h"

namespace game {

// The aside world current, with its own settings store installed.
class ReplayRun::Enter {
 public:
  explicit Enter(ReplayRun& run)
      : scope_(*run.world_), previous_(&engine::SettingsStore::Current()) {
    engine::SettingsStore::Install(run.store_.get());
  }
  ~Enter() { engine::SettingsStore::Install(previous_); }
  Enter(const Enter&) = delete;
  Enter& operator=(const Enter&) = delete;

 private:
  engine::World::Scope scope_;
  engine::SettingsStore* previous_;
};

ReplayRun::ReplayRun(std::shared_ptr<const RunRecord> record) : record_(std::move(record)) {
  if (!record_ || !record_->replayable() || !CanBuild()) return;
  const SceneBuilder builder = builder_.get();
  nlohmann::json settings = record_->settings;
  if (settings.is_object()) settings[KeySave::Vibration] = 0;
  store_ = engine::SettingsStore::MemoryCopy(settings);
  world_ = std::make_unique<engine::World>(engine::World::Aside{});
  Enter enter(*this);
  world_->GetSystem<engine::Overlay2D>().screenSize = record_->screenSize;
  const bool restart = record_->cause != GamePlayManager::CopyCause::Scene;
  GamePlayManager::beforeLevelCopy = [this](int, GamePlayManager::CopyCause) {
    engine::Random::Generator() = record_->random;
  };
  // The scene's own clock from its first moment: tweens and waits it starts count from there.
  world_->SetClock(record_->clock);
  builder(*world_, record_->level, !restart, record_->withAudio);
  if (!restart) return;
  // A restart made its copy in the routine phase of its frame, 0.1 s after the old level went,
  // with the loading curtain up: so is this one, in the first frame.
  UIGamePlay* hud = world_->FindObjectOfType<UIGamePlay>();
  if (hud == nullptr) return;
  if (hud->ImageWait) hud->ImageWait->SetActive(true);
  const bool rePlay = record_->cause == GamePlayManager::CopyCause::RePlay;
  // The run's camera heard the RePlay or BackHome that began the restart and placed itself for
  // it; no such event is posted here, so this camera is told, or it keeps the scene's start pose.
  if (MainCamGamePlay* cam = world_->FindObjectOfType<MainCamGamePlay>()) {
    cam->isRePlay = rePlay;
    cam->isBackHome = !rePlay;
  }
  Extension::StartDelayAction(*hud, 0.0f, true, [h = engine::Ref<UIGamePlay>(hud), rePlay] {
    if (h) h->BuildRun(rePlay);
  });
}

ReplayRun::~ReplayRun() {
  if (!world_) return;
  engine::SettingsStore* previous = &engine::SettingsStore::Current();
  engine::SettingsStore::Install(store_.get());
  engine::World::DestroyAside(std::move(world_));
  engine::SettingsStore::Install(previous);
}

bool ReplayRun::Step() {
  if (!world_ || finished()) return false;
  Enter enter(*this);
  engine::Input& input = world_->GetSystem<engine::Input>();
  const auto& inputs = record_->inputs;
  for (; nextInput_ < inputs.size() && inputs[nextInput_].frame == static_cast<uint32_t>(next_);
       ++nextInput_) {
    const LoggedInput& in = inputs[nextInput_];
    switch (in.kind) {
      case LoggedInput::Kind::Pointer:
        input.PushPointer({in.id, static_cast<engine::PointerPhase>(in.code), in.position});
        break;
      case LoggedInput::Kind::Key:
        input.PushKey(static_cast<engine::Key>(in.code), in.down);
        break;
      case LoggedInput::Kind::Wheel:
        input.PushWheel({in.position, in.steps});
        break;
      case LoggedInput::Kind::AppPause:
        world_->SetApplicationPaused(in.down);  // before the frame, as the app told the game
        break;
    }
  }
  world_->Frame(record_->steps[static_cast<size_t>(next_)]);
  const GamePlayManager* host = GamePlayManager::instance.get();
  const PlayerParrent* hero = host != nullptr ? host->playerParrent.get() : nullptr;
  heroPosition_ = hero != nullptr ? hero->transform().position() : glm::vec3(0.0f);
  if (hero != nullptr && hero->isDie && !heroDied_) {
    heroDied_ = true;
    diedAt_ = next_;
  }
  const auto at = static_cast<size_t>(next_);
  if (!drifted_ && at < record_->heroPath.size() &&
      glm::length(heroPosition_ - record_->heroPath[at]) > kTolerance) {
    drifted_ = true;
    driftFrame_ = next_;
  }
  ++next_;
  return true;
}

float ReplayRun::drift() const {
  return glm::length(heroPosition_ - record_->deathPosition);
}

bool ReplayRun::matches() const {
  return finished() && !drifted_ && diedAt_ == record_->deathFrame && drift() <= kTolerance;
}

int ReplayRun::FrameBeforeDeath(float seconds) const {
  int first = record_->deathFrame;
  double span = record_->steps[static_cast<size_t>(first)];
  while (first > 0 && span < seconds) span += record_->steps[static_cast<size_t>(--first)];
  return first;
}

}  // namespace game
