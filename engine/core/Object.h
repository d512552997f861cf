#pragma once

#include <memory>

namespace engine {

class Object;

// Shared between an object and its handles; `object` goes null when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
};

// Base of scene objects and behaviours: an identity and a life token that handles watch.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  // Called when the engine destroys the object: handles read empty from here on.
  void MarkDestroyed() { life_->object = nullptr; }

 private:
  int instanceId_;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
