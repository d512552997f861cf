/*
 * Keeps a piece's isHavePlayer in step with the hero's foot: other tags and repeated enters or
 * exits change nothing, and disabling the collider clears the flag without waiting for an exit.
 */
#include "game/bosses/SectorCollider.h"

#include "engine/physics/Collider.h"
#include "game/bosses/Sector.h"
#include "game/shell/KeyTag.h"

namespace game {

void SectorCollider::OnTriggerEnter(engine::Collider& other) {
  if (sector && other.CompareTag(KeyTag::PlayerFoot) && !sector->isHavePlayer) {
    sector->isHavePlayer = true;
  }
}

void SectorCollider::OnTriggerExit(engine::Collider& other) {
  if (sector && other.CompareTag(KeyTag::PlayerFoot) && sector->isHavePlayer) {
    sector->isHavePlayer = false;
  }
}

void SectorCollider::OnDisable() {
  if (sector) sector->isHavePlayer = false;
}

}  // namespace game
