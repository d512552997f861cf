/*
 * Keeps each object's local pose and its place in the tree, and works out the world pose on
 * demand. Setters change the local values and mark this transform and its descendants stale;
 * UpdateWorld later rebuilds the cached matrix and rotation from the topmost stale ancestor down.
 * World-space setters convert into the parent's space and go through the local ones. Objects
 * without a parent are listed as roots by the World, so re-parenting updates that list too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// fmod keeps the sign, so -90 stays -90 and becomes 270 here. Values from 359.9995 up become 0, so
// rounding noise just below a full turn does not read as nearly 360.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 359.9995f) d = 0.0f;
  return d;
}

}  // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& e) {
  // An angle of 0 gives exactly the identity, and a product with it exactly the other factor
  // (up to the sign of a zero): most poses turn about one or two axes, so those are skipped.
  const glm::vec3 r = glm::radians(e);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  bool any = false;
  const auto then = [&](float angle, const glm::vec3& axis) {
    if (angle == 0.0f) return;
    const glm::quat f = glm::angleAxis(angle, axis);
    q = any ? q * f : f;
    any = true;
  };
  // The product is y * x * z, and the rightmost factor acts on a vector first.
  then(r.y, glm::vec3(0, 1, 0));
  then(r.x, glm::vec3(1, 0, 0));
  then(r.z, glm::vec3(0, 0, 1));
  return q;
}

// Must take the angles out in the same y, x, z order that QuatFromEuler multiplies them in. The
// result is an equivalent set of angles, not necessarily the one the rotation was made from.
glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  float y = 0.0f, x = 0.0f, z = 0.0f;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Translation * rotation * scale: a point is scaled first, then turned, then moved.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Transform::MarkStale() {
  if (worldStale_) return;
  worldStale_ = true;
  ++worldPoseDrops_;
  // The watch is cleared as it fires, so it reports one drop only.
  if (dropWatch_ != nullptr) {
    dropWatch_->push_back(this);
    dropWatch_ = nullptr;
  }
  for (Transform* child : children_) child->MarkStale();
}

void Transform::WatchNextDrop(std::vector<const Transform*>* list) const {
  dropWatch_ = nullptr;
  // A stale pose cannot drop again, since MarkStale returns early, so the watcher is told at once.
  if (list != nullptr && worldStale_) {
    list->push_back(this);
  } else {
    dropWatch_ = list;
  }
}

// Refreshes the parents first, so a fresh transform has only fresh ancestors. MarkStale relies on
// this when it stops at a stale one.
void Transform::UpdateWorld() const {
  if (!worldStale_) return;
  if (parent_ == nullptr) {
    worldMatrix_ = LocalMatrix();
    worldRotation_ = localRotation_;
  } else {
    parent_->UpdateWorld();
    worldMatrix_ = parent_->worldMatrix_ * LocalMatrix();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  }
  worldStale_ = false;
}

glm::vec3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

void Transform::SetRotation(const glm::quat& q) {
  if (parent_ == nullptr) {
    SetLocalRotation(q);
    return;
  }
  // World rotation is parent * local, so local is inverse(parent) * world.
  SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

// Multiplies the scales per axis and ignores the rotations between them, so it is only approximate
// where a rotated child sits under an uneven scale.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// A local delta is turned by the world rotation but not scaled.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat r = QuatFromEuler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace) {
    SetRotation(r * rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // Below a distance of about 1e-6 there is no usable direction to normalize, so the rotation
  // stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAtLH gives a rotation whose +z looks along dir in our left-handed world.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes one path segment per level and follows the first child of that name, without trying a
// later namesake if the rest fails. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_.name() == head) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

// Checks all direct children before going deeper, then searches the subtrees one after another.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->owner_.name() == name) return child;
  }
  for (Transform* child : children_) {
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// Leaves the transform in neither a child list nor the root list; the caller must link it again or
// destroy it.
void Transform::DetachFromParent() {
  if (parent_ == nullptr) {
    owner_.world().RemoveRoot(owner_);
    return;
  }
  owner_.NoteTreeChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  MarkMoved();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose is read before detaching, while the old parents still count.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();

  DetachFromParent();
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    owner_.NoteTreeChanged();
  } else {
    owner_.world().AddRoot(owner_);
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = newParent != nullptr ? newParent->lossyScale() : glm::vec3(1);
    // Divides by the parent's size and puts its sign back: world scale 2 under a parent scale of
    // -4 gives 2 / 4 * -1 = -0.5. The small constants keep a parent scale of 0 from dividing by
    // zero or giving sign 0.
    SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                  glm::sign(parentScale + glm::vec3(1e-12f)));
  }
  MarkMoved();
  owner_.world().OnHierarchyActiveMaybeChanged(owner_, wasActive);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings =
      parent_ != nullptr ? parent_->children_ : owner_.world().RootTransforms();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings =
      parent_ != nullptr ? parent_->children_ : owner_.world().RootTransforms();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The clamp counts the list without this transform: among four siblings, the highest index is 3.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  owner_.NoteTreeChanged();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

}  // namespace engine
