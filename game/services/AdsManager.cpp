/*
 * Sits between game code that wants a rewarded video and the advert service that plays one, and
 * settles which of a request's two actions runs. A request stores both actions and clears
 * `rewarded`; the reward event only sets that flag, and the close event reads it to choose. The
 * service must therefore report the reward before the close. Listeners are attached on enable, the
 * service is initialised in Start, and Note passes the steps to an observer.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/services/DesktopAdvertService.h"

namespace game {

AdsManager& AdsManager::Create(engine::World& world, std::shared_ptr<AdvertService> service) {
  // The service is assigned within the build scope because OnEnable subscribes to whatever
  // `service` holds; with none, Subscribe attaches nothing.
  engine::World::BuildScope scope(world);
  AdsManager& ads = world.CreateObject("AdsManager").AddBehaviour<AdsManager>();
  ads.service = service ? std::move(service) : std::make_shared<DesktopAdvertService>(world);
  return ads;
}

void AdsManager::OnEnable() {
  Subscribe();
}

void AdsManager::Subscribe() {
  AdvertService* ads = service.get();
  if (ads == nullptr) return;
  // The service is shared and can outlive this object, so listeners that touch the manager hold a
  // Ref and do nothing once it yields null.
  const engine::Ref<AdsManager> self(this);
  ads->onRewardedVideoOpened.AddListener([] { engine::Log::Info("Rewarded video opened"); });
  ads->onRewardedVideoStarted.AddListener([] { engine::Log::Info("Rewarded video started"); });
  ads->onRewardedVideoEnded.AddListener([] { engine::Log::Info("Rewarded video ended"); });
  ads->onRewardedVideoClicked.AddListener([](const AdvertPlacement& placement) {
    engine::Log::Info("Rewarded video clicked: " + placement.rewardName);
  });
  ads->onRewardedVideoAvailabilityChanged.AddListener([](bool available) {
    engine::Log::Info(std::string("Rewarded video available: ") + (available ? "true" : "false"));
  });
  ads->onRewardedVideoRewarded.AddListener([self](const AdvertPlacement& placement) {
    if (AdsManager* ads = self.get()) ads->OnRewarded(placement);
  });
  ads->onRewardedVideoShowFailed.AddListener([self](const AdvertError& error) {
    engine::Log::Info("Rewarded video failed to show: " + std::to_string(error.code) + " " +
                      error.description);
    if (AdsManager* ads = self.get()) ads->Note("failed", error.description);
  });
  ads->onRewardedVideoClosed.AddListener([self] {
    if (AdsManager* ads = self.get()) ads->OnClosed();
  });
}

void AdsManager::Start() {
  // A second manager destroys itself and returns before Init, leaving the first as `instance`.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
  rewarded = false;
  AdvertService* ads = service.get();
  if (ads == nullptr) {
    engine::Log::Info("No advert service: rewarded videos are off");
    return;
  }
  engine::Log::Info("Advertiser id: " + ads->advertiserId());
  ads->ValidateIntegration();
  ads->Init(appKey);
}

void AdsManager::ShowRewardBasedVideo(std::function<void()> cb,
                                      std::function<void()> closedEarly) {
  // Replaces the actions of an earlier request still waiting, so those never run.
  callback = std::move(cb);
  noReward = std::move(closedEarly);
  // A reward reported for an earlier video never pays this request.
  rewarded = false;
  Note("request");
  AdvertService* ads = service.get();
  if (ads != nullptr && ads->IsRewardedVideoAvailable()) {
    ads->ShowRewardedVideo();
    return;
  }
  engine::Log::Info("No rewarded video is available");
  Note("unavailable");
}

// Pays nothing yet: the reward action waits for OnClosed, so it runs after the video is gone.
void AdsManager::OnRewarded(const AdvertPlacement& placement) {
  engine::Log::Info("Rewarded video rewarded: " + std::to_string(placement.rewardAmount) + " " +
                    placement.rewardName);
  rewarded = true;
  Note("rewarded", placement.rewardName);
}

void AdsManager::OnClosed() {
  Note("closed", rewarded ? "after the reward" : "before the reward");
  if (!rewarded) {
    // Told once, and only to a request still waiting: a second close says nothing more.
    std::function<void()> tell = std::move(noReward);
    // A moved-from std::function has no guaranteed value, hence the explicit null.
    noReward = nullptr;
    if (tell) tell();
    return;
  }
  rewarded = false;
  noReward = nullptr;
  // One payment per request: the action is spent once it has run.
  std::function<void()> pay = std::move(callback);
  // Cleared before `pay` runs, so a request made inside the reward action keeps the callback it
  // stores.
  callback = nullptr;
  if (pay) {
    Note("paid");
    pay();
  }
}

bool AdsManager::isInterstitialReady() {
  if (!engine::Device::Current().isInternetReachable()) return false;
  AdvertService* ads = service.get();
  return ads != nullptr && ads->IsInterstitialReady();
}

void AdsManager::Note(const std::string& what, const std::string& detail) {
  // Calling an empty std::function throws, so with no observer set the step is dropped.
  if (observer_.get()) observer_.get()(what, detail);
}

void AdsManager::OnApplicationPause(bool paused) {
  engine::Log::Info(std::string("Application paused: ") + (paused ? "true" : "false"));
  if (AdvertService* ads = service.get()) ads->OnApplicationPause(paused);
}

}  // namespace game
