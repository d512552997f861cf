/*
 * Turns a camera's transform and lens settings into matrices and converts between world points and
 * window pixels. Enabling a camera adds it to its world's RenderScene list and disabling takes it
 * out again, and the main camera is chosen from that list. Both pixel conversions use the same
 * view-projection product, so they agree when given the same screen size.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  const RenderScene* scene = World::Current().FindSystem<RenderScene>();
  if (scene == nullptr) return nullptr;
  Camera* best = nullptr;
  for (Camera* camera : scene->cameras.items()) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    // The strict comparison keeps the earlier camera in the list on a tie: depths 0, 5, 5 give the
    // second one.
    if (best == nullptr || camera->depth > best->depth) best = camera;
  }
  return best;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
  const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
  // A point in the camera's own plane has w = 0, so a tiny divisor avoids dividing by zero. The
  // returned z is still the original w: zero there and negative behind the camera, where x and y
  // come out mirrored, so check z before using them.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y,
                   clip.w);
}

void Camera::ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screenSize,
                              glm::vec3& origin, glm::vec3& direction) const {
  const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
  // Inverts the mapping in WorldToScreenPoint, including the y flip: on a 1080 by 1920 screen,
  // pixel (540, 960) gives (0, 0) and pixel (0, 0) gives (-1, 1).
  const glm::vec2 ndc(pixel.x / screenSize.x * 2.0f - 1.0f, 1.0f - pixel.y / screenSize.y * 2.0f);
  // Depth -1 is the near plane and 1 the far plane, matching the NO (negative one to one)
  // projection above.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  origin = glm::vec3(nearPoint);
  direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

void Camera::OnEnable() {
  world().GetSystem<RenderScene>().cameras.Add(this);
}

void Camera::OnDisable() {
  if (auto* scene = world().FindSystem<RenderScene>()) scene->cameras.Remove(this);
}

}  // namespace engine
