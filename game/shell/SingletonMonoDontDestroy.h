#pragma once

#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "game/shell/ClassName.h"

namespace game {

// Base of a manager whose one instance comes from the object template "Managers/<class name>"
// and survives scene loads. Once any instance has been destroyed (the app is closing) Instance
// returns nothing for the rest of that world, so late callers cannot bring a manager back during
// teardown.
template <class T>
class SingletonMonoDontDestroy : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(_lock);
    // The latch belongs to the world it was set in; a new world is a new run of the app.
    if (applicationIsQuitting && quittingWorld != engine::World::Current().serial()) {
      applicationIsQuitting = false;
    }
    if (applicationIsQuitting) return nullptr;
    if (!_instance) _instance.Reset(engine::World::Current().FindObjectOfType<T>());
    if (!_instance) {
      const std::string name = ClassName<T>();
      engine::SceneObject* copy = engine::World::Current().Instantiate("Managers/" + name);
      if (copy == nullptr) return nullptr;  // Instantiate has logged the missing template
      _instance.Reset(copy->GetBehaviourInChildren<T>(true));
      copy->SetName("(singleton) " + name);
      engine::World::Current().DontDestroyOnLoad(*copy);
    }
    return _instance.get();
  }

  const std::string& GetClassName() const { return className; }

  std::string className;

 protected:
  void OnDestroy() override {
    applicationIsQuitting = true;
    quittingWorld = engine::World::Current().serial();
  }

 private:
  static inline engine::WorldRef<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline engine::WorldLocal<bool> applicationIsQuitting{false};
  static inline engine::WorldLocal<unsigned long> quittingWorld{0ul};
};

}  // namespace game
