#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Frame deltas are floats summed into a double; this keeps 25 frames of 0.04 s at one second.
constexpr double kTimeEpsilon = 1e-6;

void Call(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception("tween callback threw");
  }
}

// Drivers run game code (getters, setters): one that throws ends its tween.
template <class Fn>
bool Drive(TweenState& t, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception("tween driver threw");
  }
  t.finished = true;
  return false;
}

float FinalProgress(const TweenState& t) {
  // A yoyo that ran an even number of legs is back at its start.
  if (t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0) return 0.0f;
  return 1.0f;
}

}  // namespace

std::shared_ptr<TweenState> TweenSystem::Add(std::unique_ptr<TweenDriver> driver, float duration,
                                             const void* key, const Object* lifeOwner) {
  auto state = std::make_shared<TweenState>();
  state->driver = driver ? std::move(driver) : std::make_unique<TweenDriver>();
  state->duration = std::max(duration, 0.0f);
  state->key = key;
  if (lifeOwner != nullptr) state->life = lifeOwner->life();
  state->ease = defaultEase;
  state->createdFrame = Time::frameCount;
  added_.push_back(state);
  return state;
}

void TweenSystem::MergeAdded() {
  if (added_.empty()) return;
  tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                 std::make_move_iterator(added_.end()));
  added_.clear();
}

void TweenSystem::OnTweens() {
  MergeAdded();
  // Callbacks may add tweens (into added_) or kill any tween (flag only), so the walk is safe.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (!t.finished) Step(t);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->finished; });
}

void TweenSystem::Step(TweenState& t) {
  if (t.Orphaned()) {
    t.finished = true;
    return;
  }
  if (t.paused) return;
  if (t.createdFrame != Time::frameCount) {
    t.elapsed += t.updateMode == UpdateMode::Realtime ? Time::unscaledDeltaTime : Time::deltaTime;
  }
  const double local = t.elapsed - t.delay;
  if (local < -kTimeEpsilon) return;
  if (!t.started) {
    t.started = true;
    if (!Drive(t, [&] { t.driver->Begin(); })) return;
  }
  const double duration = t.duration;
  // A zero-length tween has run all its legs at once; looping forever, it rests on its end.
  const double legs = duration > 0.0 ? std::floor((local + kTimeEpsilon) / duration)
                      : t.loops >= 0 ? std::max(t.loops, 1)
                                     : 0.0;
  if (t.loops >= 0 && legs >= std::max(t.loops, 1)) {
    Finish(t, true);
    return;
  }
  float progress = duration > 0.0
                       ? static_cast<float>((std::max(local, 0.0) - legs * duration) / duration)
                       : 1.0f;
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (t.loopType == LoopType::Yoyo && static_cast<long long>(legs) % 2 == 1) {
    progress = 1.0f - progress;
  }
  if (!Drive(t, [&] { t.driver->Apply(EaseValue(t.ease, progress)); })) return;
  Call(t.onUpdate);
}

void TweenSystem::Finish(TweenState& t, bool complete) {
  if (t.finished) return;
  t.finished = true;
  if (!complete || t.Orphaned()) return;
  // It ends either way, so its completion callback runs even if the last write failed.
  if (!t.started) {
    t.started = true;
    Drive(t, [&] { t.driver->Begin(); });
  }
  if (Drive(t, [&] { t.driver->Apply(EaseValue(t.ease, FinalProgress(t))); })) Call(t.onUpdate);
  Call(t.onComplete);
}

int TweenSystem::Kill(const void* key, bool complete) {
  if (key == nullptr) return 0;
  int count = 0;
  // Completion callbacks may start tweens; collect first so the walk sees a stable list.
  std::vector<std::shared_ptr<TweenState>> hits;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& t : *list) {
      if (!t->finished && t->key == key) hits.push_back(t);
    }
  }
  for (const auto& t : hits) {
    if (t->finished) continue;
    Finish(*t, complete);
    ++count;
  }
  return count;
}

int TweenSystem::KillAll(bool complete) {
  std::vector<std::shared_ptr<TweenState>> hits;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& t : *list) {
      if (!t->finished) hits.push_back(t);
    }
  }
  for (const auto& t : hits) Finish(*t, complete);
  return static_cast<int>(hits.size());
}

int TweenSystem::activeCount() const {
  int count = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& t : *list) count += (!t->finished && !t->Orphaned()) ? 1 : 0;
  }
  return count;
}

}  // namespace engine
