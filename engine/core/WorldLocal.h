#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// Lets a world made aside forget its values when it ends.
class WorldLocalBase {
 public:
  static void ForgetWorld(unsigned long slot);

 protected:
  WorldLocalBase();
  ~WorldLocalBase();
  WorldLocalBase(const WorldLocalBase&) = delete;
  WorldLocalBase& operator=(const WorldLocalBase&) = delete;
  virtual void Forget(unsigned long slot) = 0;
};

// A global value of which each world made aside has its own copy (starting from `initial`),
// while every other world shares one: game-wide state (singletons, caches, observers) that a
// re-simulation beside the game must neither see nor change.
template <class T>
class WorldLocal : public WorldLocalBase {
 public:
  WorldLocal() = default;
  explicit WorldLocal(T initial) : initial_(initial), shared_(std::move(initial)) {}
  ~WorldLocal() = default;

  T& get() const {
    const unsigned long slot = World::LocalSlot();
    if (slot == 0) return shared_;
    for (auto& [s, value] : aside_) {
      if (s == slot) return *value;
    }
    aside_.emplace_back(slot, std::make_unique<T>(initial_));
    return *aside_.back().second;
  }
  operator T&() const { return get(); }
  T* operator->() const { return &get(); }
  WorldLocal& operator=(T value) {
    get() = std::move(value);
    return *this;
  }

 private:
  void Forget(unsigned long slot) override {
    std::erase_if(aside_, [slot](const auto& entry) { return entry.first == slot; });
  }

  T initial_{};
  mutable T shared_{};
  mutable std::vector<std::pair<unsigned long, std::unique_ptr<T>>> aside_;
};

// A singleton's handle, one per WorldLocal slot; reads like a Ref.
template <class T>
class WorldRef {
 public:
  T* get() const { return ref_.get().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator Ref<T>() const { return ref_.get(); }
  void Reset(T* target = nullptr) { ref_.get().Reset(target); }
  WorldRef& operator=(T* target) {
    Reset(target);
    return *this;
  }
  WorldRef& operator=(const Ref<T>& target) {
    ref_.get() = target;
    return *this;
  }
  friend bool operator==(const WorldRef& a, const T* b) { return a.get() == b; }

 private:
  WorldLocal<Ref<T>> ref_;
};

}  // namespace engine
