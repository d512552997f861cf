/*
 * Turns the moves PlayerParrent asks for into animator triggers and bools, which are dropped when
 * no animator is linked. Fight and Jump clear isEndAnim on PlayerParrent, and the clip's end
 * message comes back through EndAnimation to set it again. Size changes the body collider
 * separately from the clips.
 */
#include "game/hero/Player.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/SoundManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game {

void Player::Awake() {
  // Animation events may call these by name.
  OnMessage("Idle", [this] { Idle(); });
  OnMessage("Falling", [this] { Falling(); });
  // This reaches PlayerParrent::CanControl, which clears isTurned, so a clip can allow the next
  // gesture before it ends.
  OnMessage("CanControl", [this] {
    if (playerParrent) playerParrent->CanControl();
  });
}

void Player::Trigger(const std::string& name) {
  if (animatorPlayer) animatorPlayer->SetTrigger(name);
}

void Player::SetBool(const std::string& name, bool value) {
  if (animatorPlayer) animatorPlayer->SetBool(name, value);
}

void Player::Size(bool isNormal) {
  if (!BodyCollider) return;
  BodyCollider->transform().SetLocalPosition(glm::vec3(0.0f));
  glm::vec3 size = BodyCollider->size();
  glm::vec3 center = BodyCollider->center();
  size.y = isNormal ? kNormalSizeY : kSlideSizeY;
  center.y = isNormal ? kNormalCenterY : kSlideCenterY;
  BodyCollider->SetSize(size);
  BodyCollider->SetCenter(center);
}

void Player::EndAnimation() {
  if (!playerParrent) return;
  // Both locks open together: isEndAnim for jumps, isTurned for every swipe.
  playerParrent->isEndAnim = true;
  playerParrent->isTurned = false;
}

void Player::Idle() {
  Trigger(KeyBoolTrigger::idle);
}

void Player::Falling() {
  Trigger(KeyBoolTrigger::fall);
}

void Player::Fly(bool isFly) {
  SetBool(KeyBoolTrigger::Fly, isFly);
}

void Player::Hit(bool isFall) {
  Trigger(isFall ? KeyBoolTrigger::fallHit : KeyBoolTrigger::hit);
}

void Player::Run() {
  Trigger(KeyBoolTrigger::run);
}

void Player::Die(bool isdie, int type) {
  SetBool(KeyBoolTrigger::die, isdie);
  // A type other than 1 plays die2.
  Trigger(type == 1 ? KeyBoolTrigger::die1 : KeyBoolTrigger::die2);
}

void Player::Slide() {
  Trigger(KeyBoolTrigger::slide);
}

void Player::Fight(int type) {
  if (playerParrent) playerParrent->isEndAnim = false;
  if (SoundManager::instance) SoundManager::instance->PlayPlayerAtk();
  switch (type) {
    case 1:
      Trigger(KeyBoolTrigger::fight1);
      break;
    case 2:
      Trigger(KeyBoolTrigger::fight2);
      break;
    case 3:
      Trigger(KeyBoolTrigger::fight3);
      break;
    default:
      break;
  }
}

void Player::Down(int type) {
  if (type == 1) Trigger(KeyBoolTrigger::down1);
  if (type == 2) Trigger(KeyBoolTrigger::down2);
}

// PlayerParrent passes 1 for a launcher ride and 2 for a jump on the road.
void Player::Jump(int type) {
  if (playerParrent) playerParrent->isEndAnim = false;
  if (type == 1) Trigger(KeyBoolTrigger::jump1);
  if (type == 2) Trigger(KeyBoolTrigger::jump2);
}

// Type 1 rolls back, 2 left and 3 right; boss-fight side swipes use 2 and 3.
void Player::Roll(int type) {
  switch (type) {
    case 1:
      Trigger(KeyBoolTrigger::rollback);
      break;
    case 2:
      Trigger(KeyBoolTrigger::rollLeft);
      break;
    case 3:
      Trigger(KeyBoolTrigger::rollRight);
      break;
    default:
      break;
  }
}

void Player::Turn(int type) {
  if (type == 1) Trigger(KeyBoolTrigger::turnL);
  if (type == 2) Trigger(KeyBoolTrigger::turnR);
}

void Player::Dance() {
  Trigger(KeyBoolTrigger::dance);
}

}  // namespace game
