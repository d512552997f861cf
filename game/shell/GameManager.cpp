/*
 * Drives start-up as a chain of named routines. Awake settles which manager survives and sets the
 * quality; Start prepares the device, starts the bar and writes the defaults. _Run fills the bar
 * step by step, _Wait holds until the service managers exist, and then WaitAds and WaitForIgnore
 * compete to load the gameplay scene, the winner stopping the other by name. LoadToGame is a
 * separate way into the same scene that shows the real load progress.
 */
#include "game/shell/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/SocialEventLogger.h"
#include "game/shell/FirstPlayData.h"

namespace game {

int GameManager::QualityLevelFor(int processorMHz, int graphicsMemoryMB, int systemMemoryMB) {
  // 2000 MHz, 512 MB and exactly 3072 MB give 6, as one value at its limit is enough to fail.
  const bool strong = processorMHz > 1600 && graphicsMemoryMB > 256 && systemMemoryMB > 3072;
  return strong ? kQualityBest : kQualityCheapest;
}

void GameManager::Awake() {
  // The first manager keeps the slot; a later one destroys its own object before it touches
  // persistence or quality.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  world().DontDestroyOnLoad(gameObject());
  CheckAndOptimizeQuality();
}

void GameManager::Start() {
  if (instance.get() != this) return;
  engine::Device& device = engine::Device::Current();
  device.SetScreenNeverSleeps(true);
  device.SetTargetFrameRate(60);
  FakeLoading();
  SetFirstPlayData();
}

void GameManager::OnDestroy() {
  // A duplicate being destroyed must leave the survivor's reference in place.
  if (instance.get() == this) instance.Reset();
}

void GameManager::CheckAndOptimizeQuality() {
  const engine::Device& device = engine::Device::Current();
  const int level = QualityLevelFor(device.processorFrequencyMHz(), device.graphicsMemoryMB(),
                                    device.systemMemoryMB());
  engine::QualitySettings& quality = world().GetSystem<engine::QualitySettings>();
  quality.SetQualityLevel(level);
  engine::Log::Info("Quality level " + std::to_string(quality.qualityLevel()) + " (" +
                    std::to_string(device.processorFrequencyMHz()) + " MHz, " +
                    std::to_string(device.graphicsMemoryMB()) + " MB graphics, " +
                    std::to_string(device.systemMemoryMB()) + " MB system memory)");
}

void GameManager::FakeLoading() {
  engine::SceneObject* bar = world().Find(kLoadingBarName);
  loadingBar.Reset(bar != nullptr ? bar->GetBehaviour<engine::Image>() : nullptr);
  if (loadingBar) {
    loadingBar->fillAmount = 0.0f;
  } else {
    engine::Log::Error(std::string("GameManager: no loading bar image named ") + kLoadingBarName);
  }
  StartRoutine("_Run", _Run());
}

void GameManager::SetFirstPlayData() {
  // The qualifier is needed because the member of the same name hides the free function.
  game::SetFirstPlayData(engine::SettingsStore::Current());
  if (afterFirstPlayData) afterFirstPlayData();
}

// Each run adds one step of 0.01 and starts the next run, so an empty bar needs about 99 steps of
// 0.02 s, roughly 2 s of real time at the least.
engine::Routine GameManager::_Run() {
  co_await engine::Wait::Realtime{kBarStepSeconds};
  // Without a bar there is nothing to fill: go straight on to the wait.
  if (loadingBar && loadingBar->fillAmount < 0.99f) {
    loadingBar->fillAmount += kBarStep;
    StartRoutine("_Run", _Run());
  } else {
    StartRoutine("_Wait", _Wait());
  }
}

bool GameManager::AllServicesRegistered() const {
  return MusicManager::instance && SoundManager::instance && AnalyticsLogger::instance &&
         SocialEventLogger::Instance && AdsManager::instance;
}

bool GameManager::AdsReady() const {
  return AdsManager::instance && AdsManager::instance->isInterstitialReady();
}

engine::Routine GameManager::_Wait() {
  co_await engine::Wait::Until{[this] { return AllServicesRegistered(); }};
  if (loadingBar) loadingBar->fillAmount = 1.0f;
  StartRoutine("WaitAds", WaitAds());
  StartRoutine("WaitForIgnore", WaitForIgnore());
}

engine::Routine GameManager::WaitAds() {
  co_await engine::Wait::Until{[this] { return AdsReady(); }};
  ShowFirstAdsOpenApp();
}

void GameManager::ShowFirstAdsOpenApp() {
  if (!AdsReady()) return;
  // Ends the timeout, which would load the scene again if the advert were no longer ready when it
  // ran out.
  StopRoutine("WaitForIgnore");
  LoadGamePlay();
}

engine::Routine GameManager::WaitForIgnore() {
  co_await engine::Wait::Realtime{kAdsWaitSeconds};
  if (AdsReady()) co_return;  // the WaitAds path loads the scene
  // From here an advert that becomes ready late must not trigger another load.
  StopRoutine("WaitAds");
  LoadGamePlay();
}

void GameManager::LoadGamePlay() {
  ++gamePlayLoads_;
  world().LoadScene(kGamePlayScene);
}

void GameManager::LoadToGame() {
  StartRoutine("LoadToGamePlay", LoadToGamePlay());
}

engine::Routine GameManager::LoadToGamePlay() {
  // Looks the bar up afresh, since the one from an earlier scene may be gone.
  engine::SceneObject* bar = world().Find(kLoadingBarName);
  loadingBar.Reset(bar != nullptr ? bar->GetBehaviour<engine::Image>() : nullptr);
  co_await engine::Wait::EndOfFrame{};
  ++gamePlayLoads_;
  async = world().LoadSceneAsync(kGamePlayScene);
  // The bar is checked on every frame because it can disappear while the load runs.
  while (!async->isDone) {
    if (loadingBar) loadingBar->fillAmount = async->progress;
    co_await engine::Wait::NextFrame{};
  }
}

void GameManager::ClearRam() {
  engine::Device::Current().CollectMemory();
}

void GameManager::QuitGame() {
  engine::Device::Current().Quit();
}

}  // namespace game
