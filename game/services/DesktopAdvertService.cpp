/*
 * Plays a pretend rewarded video on desktop: a full-screen card with a countdown, a reward at zero
 * and a close button. Init has to come first, as it creates the driver object whose Update calls
 * Tick; Tick moves the load and video timers and then delivers the queued events. A video loads
 * while the device is online, is used up when shown, and starts loading again after the card
 * closes. The service must be owned by a shared_ptr, because the driver and the close button reach
 * it through weak_from_this.
 */
#include "game/services/DesktopAdvertService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Widgets.h"

namespace game {
namespace {

using engine::Rgba8;

// Runs the service's clock and delivers its events, once a frame on the main thread.
class DesktopAdvertDriver : public engine::Behaviour {
 public:
  // Weak, so the driver does not keep the service alive; the lock in Update holds it for the whole
  // Tick, even if a handler drops the last other owner.
  std::weak_ptr<DesktopAdvertService> service;
  void Update() override {
    if (std::shared_ptr<DesktopAdvertService> s = service.lock()) {
      // Unscaled time keeps the video running while the game's own time is stopped.
      s->Tick(engine::Time::unscaledDeltaTime);
    }
  }
};

// The object must already have a RectLayout, since the result is dereferenced unchecked.
engine::RectLayout& Layout(engine::SceneObject& object) {
  return *object.GetBehaviour<engine::RectLayout>();
}

}  // namespace

// Both objects are marked to survive scene loads, so the service removes them itself.
DesktopAdvertService::~DesktopAdvertService() {
  if (card_) engine::Destroy(card_.get());
  if (driver_) engine::Destroy(driver_.get());
}

void DesktopAdvertService::ValidateIntegration() {
  engine::Log::Info("Desktop advert stand-in: integration is valid");
}

void DesktopAdvertService::Init(const std::string& appKey) {
  // A second driver would tick the service twice a frame and halve the countdown.
  if (initialised_) return;
  initialised_ = true;
  engine::Log::Info("Desktop advert stand-in started for " + appKey);
  engine::SceneObject& driver = world_.CreateObject("DesktopAdvertService");
  driver.AddBehaviour<DesktopAdvertDriver>().service = weak_from_this();
  world_.DontDestroyOnLoad(driver);
  driver_.Reset(&driver);
  loadTimer_ = loadSeconds;
}

bool DesktopAdvertService::IsRewardedVideoAvailable() {
  return loaded_ && !card_ && engine::Device::Current().isInternetReachable();
}

bool DesktopAdvertService::IsInterstitialReady() {
  // Interstitials have no load timer: being initialised and online is enough.
  return initialised_ && engine::Device::Current().isInternetReachable();
}

void DesktopAdvertService::SetLoaded(bool loaded) {
  // Only a real change is announced, so repeated calls queue no duplicate events.
  if (loaded_ == loaded) return;
  loaded_ = loaded;
  Queue([this, loaded] { onRewardedVideoAvailabilityChanged.Invoke(loaded); });
}

void DesktopAdvertService::ShowRewardedVideo() {
  // The failure is queued too, so the caller hears of it from a later Tick and not inside this
  // call.
  if (!IsRewardedVideoAvailable()) {
    Queue([this] { onRewardedVideoShowFailed.Invoke({kNoFillCode, "No ads to show"}); });
    return;
  }
  SetLoaded(false);
  // The timer and flag are set before BuildCard, which ends by drawing them through UpdateCard.
  remaining_ = videoSeconds;
  rewardSent_ = false;
  BuildCard();
  Queue([this] { onRewardedVideoOpened.Invoke(); });
  Queue([this] { onRewardedVideoStarted.Invoke(); });
}

void DesktopAdvertService::CloseVideo() {
  // A repeated press finds no card and queues no second close. Closing before the countdown ends
  // is allowed and sends no reward.
  if (!card_) return;
  engine::Destroy(card_.get());
  card_.Reset();
  loadTimer_ = loadSeconds;
  Queue([this] { onRewardedVideoClosed.Invoke(); });
}

void DesktopAdvertService::Tick(float realSeconds) {
  // The countdown freezes while paused and stops after the reward, which is sent once per video;
  // the card then stays up until it is closed.
  if (card_ && !paused_ && !rewardSent_) {
    // Clamped at zero: with 0.01 s left and a 0.016 s frame it becomes 0, not -0.006, and the
    // ended and rewarded events go out in this same Tick.
    remaining_ = std::max(0.0f, remaining_ - realSeconds);
    if (remaining_ <= 0.0f) {
      rewardSent_ = true;
      Queue([this] { onRewardedVideoEnded.Invoke(); });
      Queue([this] { onRewardedVideoRewarded.Invoke({"DefaultRewardedVideo", "Coins", 1}); });
    }
    UpdateCard();
  }
  // Going offline holds the load timer where it is; it resumes on reconnection.
  if (!card_ && !loaded_ && initialised_ && engine::Device::Current().isInternetReachable()) {
    loadTimer_ -= realSeconds;
    if (loadTimer_ <= 0.0f) SetLoaded(true);
  }
  // Events queued by a handler wait for the next frame.
  std::vector<std::function<void()>> due;
  // Swapping first means a handler that queues an event does not grow the vector being looped
  // over.
  due.swap(pending_);
  for (const std::function<void()>& event : due) event();
}

void DesktopAdvertService::UpdateCard() {
  // Rounded up, so 4.2 s left shows 5 and 0 appears only when the time is fully spent.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (countdown_) countdown_->text = std::to_string(seconds);
  if (status_) {
    status_->text = rewardSent_ ? "REWARD EARNED!" : "REWARD IN " + std::to_string(seconds) + " S";
  }
  // Fills as time runs out: with `videoSeconds` at 10 and 2.5 left, the bar stands at 0.75. The
  // guard avoids dividing by zero.
  if (progress_ && videoSeconds > 0.0f) progress_->fillAmount = 1.0f - remaining_ / videoSeconds;
}

void DesktopAdvertService::BuildCard() {
  engine::World::BuildScope scope(world_);
  engine::SceneObject& card = engine::CreateCanvas(world_, kCardName, 1000);
  world_.DontDestroyOnLoad(card);
  card_.Reset(&card);
  // Full screen and opaque to pointers: nothing under the video can be pressed.
  engine::Image& back = engine::CreateImage(card, "Backdrop", engine::Sprite::Solid(), {0.0f, 0.0f},
                                            Rgba8(6, 8, 20, 248));
  Layout(back.gameObject()).Stretch();

  engine::Image& screen = engine::CreateImage(
      card, "Video", engine::Sprite::Gradient(Rgba8(250, 150, 40), Rgba8(150, 40, 120)),
      {960.0f, 1280.0f});
  screen.raycastTarget = false;
  Layout(screen.gameObject()).Place({0.5f, 0.5f}, {960.0f, 1280.0f}, {0.0f, -20.0f});
  engine::Text& title =
      engine::CreateText(screen.gameObject(), "Title", "REWARDED VIDEO", 88.0f, {860.0f, 140.0f});
  Layout(title.gameObject()).Place({0.5f, 1.0f}, {860.0f, 140.0f}, {0.0f, -150.0f});
  engine::Image& coin =
      engine::CreateImage(screen.gameObject(), "Coin", engine::Sprite::Coin(), {380.0f, 380.0f});
  coin.preserveAspect = true;
  coin.raycastTarget = false;
  Layout(coin.gameObject()).Place({0.5f, 0.5f}, {380.0f, 380.0f}, {0.0f, 60.0f});
  // Pulses without end on real time, in step with a countdown that also ignores game time.
  engine::Tween::Scale(coin.transform(), 1.15f, 0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(engine::UpdateMode::Realtime);
  engine::Text& status =
      engine::CreateText(screen.gameObject(), "Status", "", 72.0f, {860.0f, 120.0f});
  Layout(status.gameObject()).Place({0.5f, 0.0f}, {860.0f, 120.0f}, {0.0f, 260.0f});
  status_.Reset(&status);
  engine::Image& bar =
      engine::CreateFillBar(screen.gameObject(), "Progress", {800.0f, 44.0f}, Rgba8(255, 236, 120));
  // The bar's parent is what gets placed; `progress_` keeps the inner image, whose fill amount
  // changes.
  Layout(bar.transform().parent()->gameObject())
      .Place({0.5f, 0.0f}, {800.0f, 44.0f}, {0.0f, 140.0f});
  progress_.Reset(&bar);

  // The countdown and the close button keep clear of a notch; the backdrop covers the screen.
  engine::SceneObject& safe = engine::CreateUiObject(card, "SafeArea");
  Layout(safe).Stretch();
  safe.AddBehaviour<engine::SafeArea>();
  engine::Image& ring = engine::CreateImage(safe, "Countdown", engine::Sprite::Circle(),
                                            {130.0f, 130.0f}, Rgba8(0, 0, 0, 150));
  ring.preserveAspect = true;
  ring.raycastTarget = false;
  Layout(ring.gameObject()).Place({0.0f, 1.0f}, {130.0f, 130.0f}, {110.0f, -110.0f});
  engine::Text& count =
      engine::CreateText(ring.gameObject(), "Seconds", "", 72.0f, {120.0f, 110.0f});
  countdown_.Reset(&count);

  engine::Button& close =
      engine::CreateButton(safe, kCloseName, "X", {130.0f, 130.0f}, Rgba8(0, 0, 0, 150));
  Layout(close.gameObject()).Place({1.0f, 1.0f}, {130.0f, 130.0f}, {-110.0f, -110.0f});
  // Holds the service weakly, so a press after the service is gone does nothing.
  close.onClick.AddListener([weak = weak_from_this()] {
    if (std::shared_ptr<DesktopAdvertService> s = weak.lock()) s->CloseVideo();
  });
  // The status and countdown texts were created empty; this fills them before the first Tick.
  UpdateCard();
}

}  // namespace game
