#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "game/services/AdvertService.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

// The game's one contact with the advert service: plays a rewarded video on request and runs
// the requester's reward action once a video was watched to its reward and closed; answers
// start-up's readiness question. It survives scene loads and lives until the app ends.
//
// A request stores its action and forgets any reward reported before it, so a reward is paid
// once, to the request it was watched for: a video closed before its reward pays nothing, and
// a second close or a stray reward with no request behind it runs nothing.
class AdsManager : public engine::Behaviour {
 public:
  static inline engine::WorldRef<AdsManager> instance;
  static inline std::string appKey = "laneblade.desktop";

  std::function<void()> callback;  // the reward action of the latest request
  std::function<void()> noReward;  // run when that request's video closes before its reward
  bool rewarded = false;
  std::shared_ptr<AdvertService> service;  // set before the object is first enabled

  // The adapter on an object of its own, over `service` (empty: the desktop stand-in). Start-up
  // makes it; the gameplay scene makes one when started on its own.
  static AdsManager& Create(engine::World& world, std::shared_ptr<AdvertService> service = {});

  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void ShowRewardBasedVideo(std::function<void()> cb, std::function<void()> closedEarly = {});
  bool isInterstitialReady();

  // Sees what the adapter asked and heard ("request", "unavailable", "rewarded",
  // "failed", "closed", "paid"), with a detail; for the runner's trace.
  using Observer = std::function<void(const std::string& what, const std::string& detail)>;
  static void SetObserver(Observer observer) { observer_.get() = std::move(observer); }

 private:
  void Subscribe();
  void Note(const std::string& what, const std::string& detail = {});
  void OnRewarded(const AdvertPlacement& placement);
  void OnClosed();

  static inline engine::WorldLocal<Observer> observer_;
};

}  // namespace game
