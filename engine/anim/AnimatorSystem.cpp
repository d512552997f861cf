/*
 * Steps the enabled animators by scaled or unscaled time, walking a list whose leavers are blanked
 * and squeezed out afterwards, so that indices hold if one leaves during an Advance.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::OnAnimate() {
  // Fixed before the walk and read by index, since a Register during Advance may grow the vector
  // and move its storage.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (a == nullptr || !a->isActiveAndEnabled()) continue;
    a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

void AnimatorSystem::Register(Animator& animator) {
  animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  const auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  holes_ = true;
}

size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                           [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
