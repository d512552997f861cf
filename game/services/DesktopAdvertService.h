#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/services/AdvertService.h"

namespace engine {
class Text;
class Image;
class World;
}  // namespace engine

namespace game {

// The advert service on the desktop, where there is no mediation SDK: a rewarded "video" is a
// full-screen card over the game with a countdown and a close button. It loads a video a moment
// after it starts and after each show, only while the device reports a network (no reachability,
// no video). The countdown runs in real time; at zero the card reports the reward, and closing it
// reports the close. Closing before zero reports a close without a reward. Every event is queued
// and delivered from a frame update on the main thread, as a real service's callbacks are.
class DesktopAdvertService : public AdvertService,
                             public std::enable_shared_from_this<DesktopAdvertService> {
 public:
  static constexpr const char* kCardName = "RewardedVideo";
  static constexpr const char* kCloseName = "BtnCloseVideo";
  static constexpr int kNoFillCode = 509;

  float loadSeconds = 1.0f;
  float videoSeconds = 5.0f;

  explicit DesktopAdvertService(engine::World& world) : world_(world) {}
  ~DesktopAdvertService() override;

  std::string advertiserId() override { return "desktop-00000000"; }
  void ValidateIntegration() override;
  void Init(const std::string& appKey) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  bool isShowing() const { return static_cast<bool>(card_); }
  float secondsLeft() const { return remaining_; }

  // Driven by its own scene object once a frame, on the main thread.
  void Tick(float realSeconds);
  // The card's close button.
  void CloseVideo();

 private:
  void Queue(std::function<void()> event) { pending_.push_back(std::move(event)); }
  void SetLoaded(bool loaded);
  void BuildCard();
  void UpdateCard();

  engine::World& world_;
  engine::Ref<engine::SceneObject> driver_;
  engine::Ref<engine::SceneObject> card_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Text> status_;
  engine::Ref<engine::Image> progress_;
  std::vector<std::function<void()>> pending_;
  bool initialised_ = false;
  bool loaded_ = false;
  bool paused_ = false;
  bool rewardSent_ = false;
  float loadTimer_ = 0.0f;
  float remaining_ = 0.0f;
};

}  // namespace game
