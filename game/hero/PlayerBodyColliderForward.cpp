#include "game/hero/PlayerBodyColliderForward.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/KeyTag.h"

namespace game {

void PlayerBodyColliderForward::OnTriggerEnter(engine::Collider& other) {
  if (!playerParrent || !other.CompareTag(KeyTag::Enemy)) return;
  const engine::Transform* parent = other.transform().parent();
  if (parent == nullptr) return;
  if (Enemy* enemy = parent->gameObject().GetBehaviour<Enemy>()) {
    playerParrent->AddToListEnemy(enemy);
  }
}

void PlayerBodyColliderForward::OnTriggerExit(engine::Collider& other) {
  if (!playerParrent || !other.CompareTag(KeyTag::Enemy)) return;
  // Only the enemy whose trigger left goes: an enemy's solid body is tagged too, and its exit
  // (when a kill switches it off) must not cost the next enemy its place in the list.
  const engine::Transform* parent = other.transform().parent();
  if (parent == nullptr) return;
  if (const Enemy* enemy = parent->gameObject().GetBehaviour<Enemy>()) {
    playerParrent->RemoveFromListEnemy(enemy);
  }
}

}  // namespace game
