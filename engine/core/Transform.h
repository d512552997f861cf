#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World space is left-handed like a phone game's usual convention: x right, y up, z forward;
// Euler angles are degrees, applied z, then x, then y.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }

  // Local space.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkMoved();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkMoved();
  }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& e) {
    localRotation_ = QuatFromEuler(e);
    MarkMoved();
  }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkMoved();
  }

  // World space.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const glm::vec3& e) { SetRotation(QuatFromEuler(e)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
  }
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
  }

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy. Sibling order is draw order for UI and the order of GetChild.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view path) const;      // "a/b/c" below this transform
  Transform* FindDeep(std::string_view name) const;  // any depth, first match
  Transform* root();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  static glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

  // Grows with every change of this transform's own position, rotation, scale or parent (not
  // its parents'): whoever keeps a result made from a chain of transforms can tell, by the sum
  // over the chain, whether it is still good without computing it again.
  uint64_t version() const { return version_; }

  // The world pose is cached, and dropped by any change here or above. A cached pose that is
  // still cached, with the drop count as it was, tells that nothing here or above has changed
  // since: a cheaper check than the versions for whoever looks at many transforms every step.
  bool worldPoseCached() const { return !worldStale_; }
  uint64_t worldPoseDrops() const { return worldPoseDrops_; }
  void CacheWorldPose() const { UpdateWorld(); }
  // One watcher may ask to hear of the next drop of the cached world pose, so it need not look
  // at many quiet transforms every step: the transform's address goes onto `list` once, when the
  // pose is next dropped (at once if it is not cached now), and the watch ends. The list names
  // transforms for lookups only; one may be gone by the time it is read. Null ends a watch.
  void WatchNextDrop(std::vector<const Transform*>* list) const;

 private:
  friend class World;
  void DetachFromParent();
  // The world pose is cached and recomputed on first use after a change here or above. A
  // stale transform's children are always stale too, so marking stops at one already stale.
  void MarkMoved() {
    ++version_;
    MarkStale();
  }
  void MarkStale();
  void UpdateWorld() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldStale_ = true;
  uint64_t version_ = 0;
  uint64_t worldPoseDrops_ = 0;
  mutable std::vector<const Transform*>* dropWatch_ = nullptr;
};

}  // namespace engine
