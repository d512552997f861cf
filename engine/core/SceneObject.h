#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A node of the scene: name, tag, active flag, a transform and its behaviours.
// Created through World (or SceneObject::Create); owned by the world; destroyed at the end of
// the frame by Destroy.
class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  // Creates an object in the current world, optionally under a parent (local space kept).
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool isDestroying() const { return destroying_; }

  // Grows whenever something changes what a walk of this object's subtree finds: children and
  // their order, active flags, behaviours added, enabled, disabled or destroyed. A change below
  // counts for every object above it, so whoever keeps what it found under an object (the UI's
  // list of graphics) can tell whether it still holds.
  uint64_t treeVersion() const { return treeVersion_; }

  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *behaviour;
    // The frame walks only behaviours with a per-frame hook of their own.
    ref.ticks_ = behaviour_detail::TicksOf<T>();
    Attach(std::move(behaviour));
    return ref;
  }

  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get()); t != nullptr && !b->destroying_) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> found;
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get()); t != nullptr && !b->destroying_) found.push_back(t);
    }
    return found;
  }

  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (const Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetBehaviourInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }

  template <class T>
  T* GetBehaviourInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* b = t->gameObject().GetBehaviour<T>()) return b;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Calls every handler registered under `message` on this object's behaviours.
  // Returns false when no behaviour handles it.
  bool SendMessage(std::string_view message);

 private:
  friend class World;
  friend class Behaviour;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetBehaviours<T>()) found.push_back(t);
    for (const Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren<T>(found, includeInactive);
    }
  }

  void Attach(std::unique_ptr<Behaviour> behaviour);
  // Bumps treeVersion here and above.
  void NoteTreeChanged();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
  size_t slot_ = 0;  // index in the world's object table
  uint64_t treeVersion_ = 0;
};

template <class T>
T* Behaviour::GetBehaviour() const {
  return owner_->GetBehaviour<T>();
}

}  // namespace engine
