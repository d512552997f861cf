#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks the enemy's trigger that the hero's forward sensor sees; no code looks for it.
class EnemyBodyCollider : public engine::Behaviour {};

}  // namespace game
