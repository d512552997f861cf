#pragma once

#include "game/bosses/GolemBoss.h"

namespace game {

// The golem of the levels whose boss table row names Boss1.
class Boss1 final : public GolemBoss {};

}  // namespace game
