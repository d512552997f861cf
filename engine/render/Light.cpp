/*
 * Lights list themselves in their world's RenderScene while enabled, and main() takes the front of
 * that list in the current world.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

glm::vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

Light* Light::main() {
  if (!World::HasCurrent()) return nullptr;
  const RenderScene* scene = World::Current().FindSystem<RenderScene>();
  if (scene == nullptr || scene->lights.items().empty()) return nullptr;
  return scene->lights.items().front();
}

void Light::OnEnable() {
  world().GetSystem<RenderScene>().lights.Add(this);
}

void Light::OnDisable() {
  // FindSystem can return null, and then there is no list left to leave.
  if (auto* scene = world().FindSystem<RenderScene>()) scene->lights.Remove(this);
}

}  // namespace engine
