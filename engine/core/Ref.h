#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or behaviour; reads empty once the target is destroyed,
// so "if the manager exists" is `if (ref)`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const {
    const ObjectLife* life = life_.get();
    return (life != nullptr && life->object != nullptr) ? target_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target != nullptr ? static_cast<const Object*>(target)->life() : nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  // Holding the life block (not the object) keeps the check valid after the object is freed.
  std::shared_ptr<ObjectLife> life_;
  T* target_ = nullptr;
};

}  // namespace engine
