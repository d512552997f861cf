#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// A listener of the event bus: a function of (sender, argument) and, optionally, the object it
// belongs to. The argument is empty when the poster gave none; a float, a bool or a
// two-element std::array fits std::any's inline buffer, so boxing it does not allocate.
//
// Copies compare equal (RemoveListener finds the copy that was registered); two callbacks made
// separately never do. A callback whose owner has been destroyed counts as dead for
// RemoveRedundancies.
class EventCallback {
 public:
  using Function = std::function<void(engine::Behaviour* sender, const std::any& argument)>;

  EventCallback() : id_(NextId()) {}  // empty: calling it fails like a missing delegate
  EventCallback(Function function) : function_(std::move(function)), id_(NextId()) {}
  EventCallback(engine::Object& owner, Function function)
      : function_(std::move(function)), owner_(&owner), hasOwner_(true), id_(NextId()) {}

  // Throws std::bad_function_call when empty; the bus logs it like any failing listener.
  void operator()(engine::Behaviour* sender, const std::any& argument) const {
    function_(sender, argument);
  }

  bool empty() const { return !function_; }
  bool ownerDestroyed() const { return hasOwner_ && !owner_; }
  bool dead() const { return empty() || ownerDestroyed(); }

  friend bool operator==(const EventCallback& a, const EventCallback& b) { return a.id_ == b.id_; }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }

  Function function_;
  engine::Ref<engine::Object> owner_;
  bool hasOwner_ = false;
  std::uint64_t id_;
};

}  // namespace game
