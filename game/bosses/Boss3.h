#pragma once

#include "game/bosses/GolemBoss.h"

namespace game {

// The golem of the levels whose boss table row names Boss3.
class Boss3 final : public GolemBoss {};

}  // namespace game
