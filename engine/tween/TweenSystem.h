#pragma once

#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Object;

// Runs the world's tweens in the tween phase (after Update and routines). Tweens made while it
// runs (in a completion callback) join from the next frame on.
class TweenSystem : public System {
 public:
  explicit TweenSystem(World& world) : System(world) {}

  void OnTweens() override;

  // The ease of tweens that name none.
  Ease defaultEase = Ease::OutQuad;

  std::shared_ptr<TweenState> Add(std::unique_ptr<TweenDriver> driver, float duration,
                                  const void* key, const Object* lifeOwner);
  int Kill(const void* key, bool complete);
  int KillAll(bool complete);
  int activeCount() const;

  // Ends one tween; with `complete` it jumps to its end and calls its completion callback.
  static void Finish(TweenState& tween, bool complete);

 private:
  void Step(TweenState& tween);
  void MergeAdded();

  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::vector<std::shared_ptr<TweenState>> added_;
};

}  // namespace engine
