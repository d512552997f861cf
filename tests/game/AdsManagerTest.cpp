/*
 * Checks when a rewarded video pays its action: at the close, and only if the reward came during
 * that request. The first tests drive AdsManager with a fake service whose callbacks are fired by
 * hand, so every order of reward, close and failure can be played. The later ones use the desktop
 * service, whose loading and countdown advance with the world's frames. Both share a fixture that
 * installs a fake device and records what AdsManager reports to its observer.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeAdvertService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/services/AdsManager.h"
#include "game/services/DesktopAdvertService.h"

namespace game {
namespace {

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    engine::Device::Install(&device);
    AdsManager::SetObserver(
        [this](const std::string& what, const std::string&) { notes.push_back(what); });
  }
  // The observer captures this fixture and the device is one of its members, so both are unhooked
  // here, before the members are destroyed.
  ~AdsManagerTest() override {
    AdsManager::SetObserver(nullptr);
    engine::Device::Install(nullptr);
  }

  // Runs one frame after creating the adapter, so the checks that follow see it started.
  AdsManager& Open(std::shared_ptr<AdvertService> service) {
    AdsManager& ads = AdsManager::Create(world, std::move(service));
    Step();
    return ads;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
  // one: 0.6 seconds is 36 frames.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Declared before the world, so it is destroyed after it.
  engine::FakeDevice device;
  engine::World world;
  std::vector<std::string> notes;
};

TEST_F(AdsManagerTest, StartsTheServiceOnceAndOwnsTheOnlyInstance) {
  auto fake = std::make_shared<testing::FakeAdvertService>();
  AdsManager& ads = Open(fake);
  EXPECT_EQ(AdsManager::instance.get(), &ads);
  EXPECT_EQ(fake->validations, 1);
  EXPECT_EQ(fake->inits, 1);
  EXPECT_EQ(fake->appKey, AdsManager::appKey);

  // A second adapter gives way and takes its object with it.
  auto other = std::make_shared<testing::FakeAdvertService>();
  // The second adapter is given two frames to remove itself. Its service must not be initialised
  // in that time.
  AdsManager::Create(world, other);
  Step(2);
  EXPECT_EQ(AdsManager::instance.get(), &ads);
  EXPECT_EQ(other->inits, 0);
  EXPECT_EQ(world.FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(AdsManagerTest, PaysOnceAtTheCloseOfAVideoWatchedToItsReward) {
  auto fake = std::make_shared<testing::FakeAdvertService>();
  AdsManager& ads = Open(fake);
  int paid = 0;
  ads.ShowRewardBasedVideo([&] { ++paid; });
  EXPECT_EQ(fake->shows, 1);
  fake->Reward();
  fake->Reward();  // a service repeating itself
  EXPECT_EQ(paid, 0) << "nothing before the close";
  fake->Close();
  EXPECT_EQ(paid, 1);
  fake->Close();
  // With the request already paid, this reward has nothing to attach to, and the close after it
  // must not run the old action again.
  fake->Reward();
  fake->Close();
  EXPECT_EQ(paid, 1) << "a second close, or a stray reward with no request, pays nothing";
  // "paid" stands once, straight after the first "closed", and the last three notes have no
  // payment among them.
  EXPECT_EQ(notes, (std::vector<std::string>{"request", "rewarded", "rewarded", "closed", "paid",
                                             "closed", "rewarded", "closed"}));
}

TEST_F(AdsManagerTest, AVideoClosedEarlyOrFailedPaysNothingAndTheNextCanSucceed) {
  auto fake = std::make_shared<testing::FakeAdvertService>();
  AdsManager& ads = Open(fake);
  int first = 0;
  int second = 0;
  ads.ShowRewardBasedVideo([&] { ++first; });
  fake->Close();
  ads.ShowRewardBasedVideo([&] { ++first; });
  // A failure ends the request without a close, and the adapter must still accept the next one.
  fake->Fail();
  EXPECT_EQ(first, 0);

  // The reward of an early-closed video arrives late: that close paid nothing, and it does not
  // pay for the next video either, which is closed early too.
  ads.ShowRewardBasedVideo([&] { ++first; });
  fake->Close();
  fake->Reward();
  ads.ShowRewardBasedVideo([&] { ++second; });
  // If the late reward were still remembered, this close would pay and `second` would be 1.
  fake->Close();
  EXPECT_EQ(first + second, 0);

  ads.ShowRewardBasedVideo([&] { ++second; });
  fake->WatchToTheEnd();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "the action of the request current at the close";
}

TEST_F(AdsManagerTest, NoVideoOnlyLogsButStillReplacesTheAction) {
  auto fake = std::make_shared<testing::FakeAdvertService>();
  AdsManager& ads = Open(fake);
  // The adapter asks about availability first, so the service's show is not called, yet the action
  // is stored. The second request therefore overwrites the first, and only `current` can be paid.
  fake->available = false;
  engine::LogCapture log;
  int old = 0;
  int current = 0;
  ads.ShowRewardBasedVideo([&] { ++old; });
  ads.ShowRewardBasedVideo([&] { ++current; });
  EXPECT_EQ(fake->shows, 0);
  EXPECT_TRUE(log.Contains("No rewarded video is available"));
  // A service that shows one after all still pays the latest request.
  fake->WatchToTheEnd();
  EXPECT_EQ(old, 0);
  EXPECT_EQ(current, 1);
}

TEST_F(AdsManagerTest, InterstitialReadinessNeedsANetworkBeforeTheServiceIsAsked) {
  auto fake = std::make_shared<testing::FakeAdvertService>();
  AdsManager& ads = Open(fake);
  device.internet = false;
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_EQ(fake->interstitialAsks, 0);
  device.internet = true;
  EXPECT_TRUE(ads.isInterstitialReady());
  fake->interstitialReady = false;
  EXPECT_FALSE(ads.isInterstitialReady());
  // The two asks are those made with a network, one answered yes and one no. The offline call
  // added none.
  EXPECT_EQ(fake->interstitialAsks, 2);
}

// The desktop stand-in, played through its own card.
class DesktopAdvertTest : public AdsManagerTest {
 protected:
  // The base fixture is built first, so the world already exists when the service receives it. At
  // 60 frames a second, loading takes 30 frames and the video 180.
  DesktopAdvertTest() : service(std::make_shared<DesktopAdvertService>(world)) {
    service->loadSeconds = 0.5f;
    service->videoSeconds = 3.0f;
    service->onRewardedVideoAvailabilityChanged.AddListener(
        [this](bool available) { events.push_back(available ? "available" : "unavailable"); });
    service->onRewardedVideoOpened.AddListener([this] { events.push_back("opened"); });
    service->onRewardedVideoRewarded.AddListener(
        [this](const AdvertPlacement&) { events.push_back("rewarded"); });
    service->onRewardedVideoShowFailed.AddListener(
        [this](const AdvertError&) { events.push_back("failed"); });
    service->onRewardedVideoClosed.AddListener([this] { events.push_back("closed"); });
  }

  // The assertion leaves only this helper, not the calling test, but it keeps a missing button
  // from being dereferenced. The service reports the close on a later frame, so callers step the
  // world before checking.
  void PressClose() {
    engine::SceneObject* close = world.Find(DesktopAdvertService::kCloseName);
    ASSERT_NE(close, nullptr);
    close->GetBehaviour<engine::Button>()->Click();
  }

  std::shared_ptr<DesktopAdvertService> service;
  std::vector<std::string> events;
};

TEST_F(DesktopAdvertTest, ShowsACountdownCardThatRewardsAtZeroAndReportsFromTheFrame) {
  AdsManager& ads = Open(service);
  EXPECT_FALSE(service->IsRewardedVideoAvailable()) << "a video takes a moment to load";
  // 36 frames, a little more than the 30 that loading needs.
  StepSeconds(0.6f);
  ASSERT_TRUE(service->IsRewardedVideoAvailable());

  int paid = 0;
  ads.ShowRewardBasedVideo([&] { ++paid; });
  ASSERT_TRUE(service->isShowing());
  EXPECT_EQ(events.back(), "available") << "nothing is reported from inside the call";
  Step();
  EXPECT_EQ(events.back(), "opened");
  EXPECT_FALSE(service->IsRewardedVideoAvailable()) << "one video at a time";

  // With the frame already run this makes about 2.0 of the 3 seconds. The next 1.1 bring it to
  // about 3.1, just past zero.
  StepSeconds(2.0f);
  EXPECT_EQ(events.back(), "opened") << "the countdown is still running";
  StepSeconds(1.1f);
  EXPECT_EQ(events.back(), "rewarded");
  EXPECT_EQ(paid, 0) << "paid at the close";
  PressClose();
  Step();
  EXPECT_EQ(events.back(), "closed");
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(service->isShowing());
  StepSeconds(0.6f);
  EXPECT_TRUE(service->IsRewardedVideoAvailable()) << "the next one loads after the close";
}

TEST_F(DesktopAdvertTest, ClosingEarlyPaysNothingAndNoNetworkMeansNoVideo) {
  AdsManager& ads = Open(service);
  StepSeconds(0.6f);
  int paid = 0;
  ads.ShowRewardBasedVideo([&] { ++paid; });
  StepSeconds(1.0f);
  PressClose();
  // Waits beyond the moment the countdown would have reached zero, so a countdown still running
  // after the close would show up as a reward.
  StepSeconds(3.0f);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded"), 0);

  device.internet = false;
  StepSeconds(1.0f);
  EXPECT_FALSE(service->IsRewardedVideoAvailable());
  // Called on the service directly, without the adapter's availability check, to reach its own
  // refusal. The failure is reported from the next frame, like the other events.
  service->ShowRewardedVideo();
  Step();
  EXPECT_EQ(events.back(), "failed");
  EXPECT_FALSE(service->isShowing());
}

TEST_F(DesktopAdvertTest, TheCardsCountdownAndCloseButtonKeepClearOfANotch) {
  AdsManager& ads = Open(service);
  StepSeconds(0.6f);
  // Window pixels on the reference screen (1080x1920), y down: left, top, right, bottom.
  const glm::vec4 insets(40.0f, 150.0f, 30.0f, 90.0f);
  // The insets are set before the card is opened, so its first layout already has them.
  device.SetSafeInsets(insets);
  ads.ShowRewardBasedVideo([] {});
  Step();
  for (const char* name : {DesktopAdvertService::kCloseName, "Countdown"}) {
    const engine::SceneObject* part = world.Find(name);
    ASSERT_NE(part, nullptr) << name;
    const glm::vec4 b = engine::LayoutOf(*part).WindowBounds();
    // One pixel of tolerance absorbs rounding in the layout. Each part must lie within 39 to 1051
    // across and 149 to 1831 down.
    EXPECT_GE(b.x, insets.x - 1.0f) << name;
    EXPECT_GE(b.y, insets.y - 1.0f) << name;
    EXPECT_LE(b.z, 1080.0f - insets.z + 1.0f) << name;
    EXPECT_LE(b.w, 1920.0f - insets.w + 1.0f) << name;
  }
  const engine::SceneObject* backdrop = world.Find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(engine::LayoutOf(*backdrop).WindowBounds(), glm::vec4(0.0f, 0.0f, 1080.0f, 1920.0f))
      << "the backdrop still covers the whole screen";
}

}  // namespace
}  // namespace game
