#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Image;
struct SceneLoad;
}  // namespace engine

namespace game {

// Runs the loading scene: picks the rendering quality from the device, keeps the screen awake
// at 60 frames per second, writes the first-play defaults, fills the loading bar, waits for the
// five service managers and then at most 2 s of real time for the advert service, and loads
// "GamePlay" once. It survives into the gameplay scene and offers ClearRam there.
//
// Every wait of the sequence is in real time or frame by frame, so no time scale slows it.
class GameManager : public engine::Behaviour {
 public:
  static inline engine::WorldRef<GameManager> instance;

  static constexpr const char* kGamePlayScene = "GamePlay";
  static constexpr const char* kLoadingBarName = "ImageFill";
  static constexpr float kBarStep = 0.01f;
  static constexpr float kBarStepSeconds = 0.02f;
  static constexpr float kAdsWaitSeconds = 2.0f;
  static constexpr int kQualityBest = 0;
  static constexpr int kQualityCheapest = 6;

  engine::Ref<engine::Image> loadingBar;
  std::shared_ptr<const engine::SceneLoad> async;

  // Called after the first-play defaults are written and flushed (the runner's --set goes here,
  // so what a check asks for wins over the defaults).
  static inline std::function<void()> afterFirstPlayData;

  // Quality 0 only when all three are strictly above 1600 MHz, 256 MB and 3072 MB; else 6.
  static int QualityLevelFor(int processorMHz, int graphicsMemoryMB, int systemMemoryMB);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckAndOptimizeQuality();
  void FakeLoading();
  void SetFirstPlayData();
  void ShowFirstAdsOpenApp();
  void LoadToGame();
  void ClearRam();
  void QuitGame();

  // How many times this manager asked for the gameplay scene (once, in a sound start-up).
  int gamePlayLoads() const { return gamePlayLoads_; }

 private:
  engine::Routine _Run();
  engine::Routine _Wait();
  engine::Routine WaitAds();
  engine::Routine WaitForIgnore();
  engine::Routine LoadToGamePlay();
  bool AllServicesRegistered() const;
  bool AdsReady() const;
  void LoadGamePlay();

  int gamePlayLoads_ = 0;
};

}  // namespace game
