#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

namespace game {

class PlayerParrent;

// The hero model: the only code that drives the hero's animation controller, and the owner of the
// body collider whose height changes for slides.
class Player : public engine::Behaviour {
 public:
  // Body collider heights: standing, and low for a slide.
  static constexpr float kNormalSizeY = 1.219553f;
  static constexpr float kNormalCenterY = 0.3102298f;
  static constexpr float kSlideSizeY = 0.26f;
  static constexpr float kSlideCenterY = 0.45f;

  engine::Ref<PlayerParrent> playerParrent;
  engine::Ref<engine::BoxCollider> BodyCollider;
  engine::Ref<engine::Animator> animatorPlayer;

  void Awake() override;

  void Size(bool isNormal);
  void EndAnimation();
  void Idle();
  void Falling();
  void Fly(bool isFly);
  void Hit(bool isFall);
  void Run();
  void Die(bool isdie, int type);
  void Slide();
  void Fight(int type);
  void Down(int type);
  void Jump(int type);
  void Roll(int type);
  void Turn(int type);
  void Dance();

  void SetBool(const std::string& name, bool value);

 private:
  void Trigger(const std::string& name);
};

}  // namespace game
