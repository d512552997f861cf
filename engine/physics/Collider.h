#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class SceneObject;

// Base of the collider shapes. A collider on an object with a Rigidbody, or below one, is part of
// that body's shape; any other collider is static and follows its transform (moves, turns and
// scales are picked up before each physics step).
//
// Contact messages (OnTriggerEnter/Stay/Exit, OnCollisionEnter) go to the behaviours of the object
// that owns the collider, never to its parents: a sensor is an object with its own collider and
// its own behaviour. A pair is reported when at least one side belongs to a body:
//   - a trigger on either side: trigger enter, stay (every step after the enter) and exit;
//   - two solid colliders, at least one on a non-kinematic body: collision enter.
// Colliders of the same body never pair. Disabling a collider, deactivating or destroying its
// object ends its contacts: trigger pairs raise exit (at the next physics step, or at once when
// the collider is being destroyed).
class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // Offset of the shape in the object's local space.
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  // The body this collider belongs to while it takes part in physics; null when static.
  Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }

  // Tags live on scene objects; these read the owning object's.
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Shape parameters changed: the physics world rebuilds the shape before its next step.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;

  // The Bullet shape for this collider at a given world scale (null when the parameters give no
  // usable shape). Defined by each shape class.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  int shapeVersion_ = 0;
  Rigidbody* attachedRigidbody_ = nullptr;
  PhysicsWorld::ColliderEntry* entry_ = nullptr;
};

// One contact as seen from the receiving collider's side; the pointers are valid during the
// callback only.
struct Collision {
  Collider* collider = nullptr;       // the other collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;     // the other collider's body, if it has one
  glm::vec3 point{0.0f};              // world contact point
  glm::vec3 normal{0.0f};             // world normal, pointing from the other collider to this one

  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
};

}  // namespace engine
