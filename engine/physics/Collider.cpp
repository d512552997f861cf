#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;  // the physics world moves the collider between roles before its next step
  if (entry_ != nullptr) entry_->quiet = false;
}

void Collider::MarkShapeChanged() {
  ++shapeVersion_;
  if (entry_ != nullptr) entry_->quiet = false;
}

void Collider::SetCenter(const glm::vec3& center) {
  if (center_ == center) return;
  center_ = center;
  MarkShapeChanged();
}

const std::string& Collider::tag() const {
  return gameObject().tag();
}

bool Collider::CompareTag(std::string_view tag) const {
  return gameObject().CompareTag(tag);
}

void Collider::OnEnable() {
  world().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  // Disabled earlier, its ends may still wait for the next step; it will not be there then.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

const std::string& Collision::tag() const {
  static const std::string kNone;
  return gameObject != nullptr ? gameObject->tag() : kNone;
}

bool Collision::CompareTag(std::string_view tag) const {
  return gameObject != nullptr && gameObject->CompareTag(tag);
}

}  // namespace engine
