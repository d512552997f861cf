#pragma once

#include "game/hero/Player.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// The hero: the root with PlayerParrent and its physics body, the model with Player, its
// animator and the end-of-animation relay, the body, forward and foot sensors, the effects, the
// trail and the health bar. The root stands on a road whose top is at its parent's y = 0 when
// placed at y = HeroStandHeight().
engine::SceneObject* BuildHero(engine::World& world);

constexpr float HeroStandHeight() {
  return Player::kNormalSizeY * 0.5f - Player::kNormalCenterY;
}

}  // namespace game::content
