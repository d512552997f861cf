#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class UpdateMode { Scaled, Realtime };  // follows the time scale, or real time
enum class LoopType { Restart, Yoyo };

// What a tween drives. Begin captures start values when the tween starts (after its delay);
// Apply writes the value at an eased progress (0 = start, 1 = end; Back/Elastic overshoot).
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Begin() {}
  virtual void Apply(float /*eased*/) {}
};

// One running tween, owned by the world's TweenSystem; handles (Tween) watch it weakly.
struct TweenState {
  std::unique_ptr<TweenDriver> driver;
  const void* key = nullptr;         // what Tween::Kill(target) matches
  std::shared_ptr<ObjectLife> life;  // the target's; the tween ends quietly when it dies
  std::shared_ptr<ObjectLife> link;  // an extra owner with the same effect (SetLink)
  double elapsed = 0.0;              // seconds since creation in its own time, delay included
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  UpdateMode updateMode = UpdateMode::Scaled;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  long createdFrame = 0;
  bool started = false;
  bool paused = false;
  bool finished = false;  // completed or killed; dropped by the system
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  bool Orphaned() const {
    return (life && life->object == nullptr) || (link && link->object == nullptr);
  }
};

}  // namespace engine
