#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A list of callbacks a widget calls (a button's click, a slider's value change). Listeners may
// add or remove listeners while it is being invoked; a listener that throws is logged and the
// others still run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      try {
        entry.listener(args...);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
