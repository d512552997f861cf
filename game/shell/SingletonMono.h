#pragma once

#include <mutex>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "game/shell/ClassName.h"

namespace game {

// Base of a behaviour with one self-creating instance in the current world. The instance is
// found in the scene, or made on first use on a new object named after the class; a second
// instance destroys its own object when it awakes. Derived classes that override Awake call
// SingletonMono<T>::Awake first.
template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(syncRoot);
    if (!instance) instance.Reset(engine::World::Current().FindObjectOfType<T>());
    if (!instance) {
      engine::SceneObject& object = engine::World::Current().CreateObject(ClassName<T>());
      instance.Reset(&object.AddBehaviour<T>());
    }
    return instance.get();
  }

  static bool IsNull() { return !instance; }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance && instance.get() != self) {
      engine::Destroy(&gameObject());
      return;
    }
    instance.Reset(self);
  }

  // Only the main thread uses the bus; the lock keeps Instance safe if that ever changes.
  // Recursive, so a T whose Awake reaches Instance does not deadlock.
  static inline std::recursive_mutex syncRoot;
  static inline engine::WorldRef<T> instance;
};

}  // namespace game
