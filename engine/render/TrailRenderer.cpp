#include "engine/render/TrailRenderer.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void TrailRenderer::Advance(float dt) {
  for (Point& p : points_) p.age += dt;
  while (!points_.empty() && points_.front().age >= time) points_.pop_front();
  if (!emitting) return;
  const glm::vec3 here = transform().position();
  if (points_.size() < 2) {
    points_.push_back({here, 0.0f});
    return;
  }
  // The last point is the head and follows the object; a new head is dropped once the object
  // is far enough from the point before it.
  const Point& anchor = points_[points_.size() - 2];
  if (glm::distance2(anchor.position, here) >= minVertexDistance * minVertexDistance) {
    points_.push_back({here, 0.0f});
  } else {
    points_.back() = {here, 0.0f};
  }
}

void TrailRenderer::OnEnable() {
  points_.clear();
  world().GetSystem<RenderScene>().trails.Add(this);
}

void TrailRenderer::OnDisable() {
  points_.clear();
  if (auto* scene = world().FindSystem<RenderScene>()) scene->trails.Remove(this);
}

void TrailRenderer::LateUpdate() {
  Advance(Time::deltaTime);
}

}  // namespace engine
