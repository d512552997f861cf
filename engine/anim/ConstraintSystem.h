#pragma once

#include <vector>

#include "engine/core/System.h"

namespace engine {

class AimConstraint;
class CameraFollowRig;
class LookAtConstraint;

// The late phase after every behaviour's LateUpdate, in this order: follow rigs (they move
// their objects), then look-at constraints, then aim constraints (both turn toward where
// things finally are this frame). Scaled time.
class ConstraintSystem : public System {
 public:
  explicit ConstraintSystem(World& world) : System(world) {}

  void OnLateUpdate() override;

  void Add(CameraFollowRig& rig) { rigs_.push_back(&rig); }
  void Add(LookAtConstraint& c) { lookAts_.push_back(&c); }
  void Add(AimConstraint& c) { aims_.push_back(&c); }
  void Remove(CameraFollowRig& rig) { Hole(rigs_, &rig); }
  void Remove(LookAtConstraint& c) { Hole(lookAts_, &c); }
  void Remove(AimConstraint& c) { Hole(aims_, &c); }

 private:
  template <class T>
  void Hole(std::vector<T*>& list, T* item) {
    for (T*& p : list) {
      if (p == item) {
        p = nullptr;
        holes_ = true;
      }
    }
  }

  std::vector<CameraFollowRig*> rigs_;
  std::vector<LookAtConstraint*> lookAts_;
  std::vector<AimConstraint*> aims_;
  bool holes_ = false;
};

}  // namespace engine
