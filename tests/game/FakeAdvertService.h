#pragma once

#include <string>

#include "game/services/AdvertService.h"

namespace game::testing {

// An advert service a test drives: availability is a field, calls are counted, and the test
// raises the events a real service would deliver.
class FakeAdvertService : public AdvertService {
 public:
  bool available = true;
  bool interstitialReady = true;
  int shows = 0;
  int inits = 0;
  int validations = 0;
  int interstitialAsks = 0;
  std::string appKey;

  std::string advertiserId() override { return "test-advertiser"; }
  void ValidateIntegration() override { ++validations; }
  void Init(const std::string& key) override {
    appKey = key;
    ++inits;
  }
  bool IsRewardedVideoAvailable() override { return available; }
  void ShowRewardedVideo() override { ++shows; }
  bool IsInterstitialReady() override {
    ++interstitialAsks;
    return interstitialReady;
  }
  void OnApplicationPause(bool /*paused*/) override {}

  void Reward() { onRewardedVideoRewarded.Invoke({"DefaultRewardedVideo", "Coins", 1}); }
  void Close() { onRewardedVideoClosed.Invoke(); }
  void Fail() { onRewardedVideoShowFailed.Invoke({509, "No ads to show"}); }
  // A video watched to its reward and closed, in the order services report it.
  void WatchToTheEnd() {
    onRewardedVideoOpened.Invoke();
    onRewardedVideoStarted.Invoke();
    onRewardedVideoEnded.Invoke();
    Reward();
    Close();
  }
};

}  // namespace game::testing
