#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TweenPath;
}

namespace game {

class PlayerParrent;

// A one-shot launcher on the road: carries the hero along its path (the hero rides as a child of
// this object) and sets it down at the path's end.
class JumpPoint : public engine::Behaviour {
 public:
  static constexpr float kRideHeight = 1.0f;

  bool isJump = false;
  bool isUp = false;
  engine::Ref<engine::TweenPath> jumpPath;
  engine::Ref<PlayerParrent> playerParrent;
  engine::Ref<engine::SceneObject> levelGO;  // the hero root's parent before the ride
  engine::Ref<engine::SceneObject> EffectPoint;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void JumpDone();
};

}  // namespace game
