#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

// A class attached to a scene object. The engine calls its hooks in this order:
//
//   Awake      once, when the object is first active (after a template or scene finished
//              building, so builder code can set fields first)
//   OnEnable   each time it becomes enabled and active
//   Start      once, before its first FixedUpdate or Update
//   FixedUpdate, physics hooks, Update, LateUpdate   every fixed step / frame while enabled
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, at the end of the frame it was destroyed in (only if it was awakened)
//
// Within one object behaviours run in the order they were added; objects run in creation order.
// Deactivating the object ends the behaviour's routines; disabling the behaviour alone does not.
class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* GetBehaviour() const;

  // Routines run the body at once up to its first wait.
  void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
  void StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);  // every running routine started under the name
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Named operations for animation events and SendMessage.
  void OnMessage(std::string name, std::function<void()> handler);

  // Engine hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool startQueued_ = false;
  size_t slot_ = 0;  // index in the world's update list
  // Which of FixedUpdate, Update and LateUpdate the class may override (all, unless known).
  unsigned char ticks_ = 0b111;
  size_t tickSlot_ = 0;       // index in the world's list of behaviours that tick
  void* typeList_ = nullptr;  // the world's list of behaviours of this exact type
  size_t typeSlot_ = 0;       // index in that list
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

namespace behaviour_detail {

enum : unsigned char { kTickFixed = 1, kTickUpdate = 2, kTickLate = 4 };

// True only when `T` plainly keeps the base's empty hook; a hook it overrides, or one it hides
// from view, counts as overridden.
template <class T>
concept KeepsFixedUpdate = requires {
  requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
};
template <class T>
concept KeepsUpdate = requires {
  requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
};
template <class T>
concept KeepsLateUpdate = requires {
  requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
};

template <class T>
constexpr unsigned char TicksOf() {
  return static_cast<unsigned char>((KeepsFixedUpdate<T> ? 0 : kTickFixed) |
                                    (KeepsUpdate<T> ? 0 : kTickUpdate) |
                                    (KeepsLateUpdate<T> ? 0 : kTickLate));
}

}  // namespace behaviour_detail

}  // namespace engine

// Behaviour::GetBehaviour is defined at the end of this header.
#include "engine/core/SceneObject.h"
