#pragma once

#include "game/bosses/GolemBoss.h"

namespace game {

// The golem of the levels whose boss table row names Boss2.
class Boss2 final : public GolemBoss {};

}  // namespace game
