#include "game/content/world/PassedHider.h"

#include "engine/render/Camera.h"

namespace game::content {

void PassedHider::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const float z = camera->transform().position().z;
  for (const Item& item : items) {
    engine::SceneObject* object = item.object.get();
    if (object == nullptr) continue;
    const bool show = item.farEnd > z + hideWithin;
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
