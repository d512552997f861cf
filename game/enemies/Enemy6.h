#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/Enemy.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The exploding kind: its attack blows it up (the model's attack clip raises DieOnAttack). Its
// body stays solid through the blast, so a hero that has not struck it first runs into it.
class Enemy6 : public Enemy {
 public:
  static constexpr int kDieSound = 2;
  static constexpr float kRemoveAfterBlast = 0.5f;

  engine::Ref<engine::ParticleSystem> particleExplosion;

  void SetUp() override;
  void Die(bool isHit) override;
  void HitDie() override;
  void DieOption() override;
};

}  // namespace game
