/*
 * Enter and stay both set onGround, so when the hero leaves one road piece while still touching
 * another, the next stay call for the other sets it back to true.
 */
#include "game/hero/BodyColliderDown.h"

#include "engine/physics/Collider.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/KeyTag.h"

namespace game {

void BodyColliderDown::OnTriggerEnter(engine::Collider& other) {
  if (playerParrent && other.CompareTag(KeyTag::Road)) playerParrent->onGround = true;
}

void BodyColliderDown::OnTriggerStay(engine::Collider& other) {
  if (playerParrent && other.CompareTag(KeyTag::Road)) playerParrent->onGround = true;
}

void BodyColliderDown::OnTriggerExit(engine::Collider& other) {
  if (playerParrent && other.CompareTag(KeyTag::Road)) playerParrent->onGround = false;
}

}  // namespace game
