#pragma once

#include <string>

#include "engine/ui/UiEvent.h"

namespace game {

// What a rewarded video pays, as the service reports it.
struct AdvertPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdvertError {
  int code = 0;
  std::string description;
};

// The advert mediation service the game talks to: the calls it makes and the events it hears.
// Every event arrives on the engine's main thread, from a frame update and never from inside
// the call that caused it; for a video watched to its reward, the reward comes before the close.
class AdvertService {
 public:
  virtual ~AdvertService() = default;

  virtual std::string advertiserId() = 0;
  virtual void ValidateIntegration() = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  engine::UiEvent<> onRewardedVideoOpened;
  engine::UiEvent<> onRewardedVideoStarted;
  engine::UiEvent<> onRewardedVideoEnded;
  engine::UiEvent<const AdvertPlacement&> onRewardedVideoClicked;
  engine::UiEvent<bool> onRewardedVideoAvailabilityChanged;
  engine::UiEvent<const AdvertPlacement&> onRewardedVideoRewarded;
  engine::UiEvent<const AdvertError&> onRewardedVideoShowFailed;
  engine::UiEvent<> onRewardedVideoClosed;
};

}  // namespace game
