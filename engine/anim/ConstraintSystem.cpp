#include "engine/anim/ConstraintSystem.h"

#include <algorithm>

#include "engine/anim/AimConstraint.h"
#include "engine/anim/CameraFollowRig.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// By index and up to the count at the start: an apply may enable another one.
template <class T, class Fn>
void Walk(std::vector<T*>& list, Fn&& fn) {
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    T* item = list[i];
    if (item != nullptr && item->isActiveAndEnabled()) fn(*item);
  }
}

}  // namespace

void ConstraintSystem::OnLateUpdate() {
  Walk(rigs_, [](CameraFollowRig& r) { r.Apply(Time::deltaTime); });
  Walk(lookAts_, [](LookAtConstraint& c) { c.Apply(); });
  Walk(aims_, [](AimConstraint& c) { c.Apply(); });
  if (holes_) {
    std::erase(rigs_, nullptr);
    std::erase(lookAts_, nullptr);
    std::erase(aims_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine
