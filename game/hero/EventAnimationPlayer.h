#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Player;

// Relays the end-of-animation event ("End") of the hero's clips to Player.
class EventAnimationPlayer : public engine::Behaviour {
 public:
  engine::Ref<Player> player;

  void Awake() override;
  void End();
};

}  // namespace game
