/*
 * Compares each road piece's far end with the camera's z every frame and switches its children on
 * or off when the piece changes side. With the camera at 100 and a `hideWithin` of 8, a piece
 * ending at 108 is hidden and one ending at 109 is shown.
 */
#include "game/content/world/PassedHider.h"

#include "engine/render/Camera.h"

namespace game::content {

void PassedHider::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const float z = camera->transform().position().z;
  for (Item& item : items) {
    const bool show = item.farEnd > z + hideWithin;
    if (item.applied == static_cast<signed char>(show)) continue;
    engine::SceneObject* object = item.object.get();
    // A piece that is gone is skipped before `applied` is written, so the field records only what
    // was really done.
    if (object == nullptr) continue;
    item.applied = static_cast<signed char>(show);
    engine::Transform& t = object->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      engine::Transform* child = t.GetChild(i);
      if (child != nullptr && child->gameObject().activeSelf() != show) {
        child->gameObject().SetActive(show);
      }
    }
  }
}

}  // namespace game::content
