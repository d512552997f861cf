#pragma once

#include <any>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/shell/EventCallback.h"
#include "game/shell/EventID.h"
#include "game/shell/SingletonMono.h"

namespace game {

// The game's event bus. Callbacks run synchronously in registration order; a callback that
// throws is logged and dropped for good, and the post goes on with the next one.
class EventDispatcher : public SingletonMono<EventDispatcher> {
 public:
  void RegisterListener(EventID eventID, EventCallback callback);
  void PostEvent(EventID eventID, engine::Behaviour* sender, const std::any& argument = {});
  // Takes the first equal callback out at once, also during a post of that event (which then
  // goes on by position and may skip the callback that moved into the removed one's place).
  void RemoveListener(EventID eventID, const EventCallback& callback);
  void _RemoveListener(EventID eventID);
  void RemoveRedundancies();
  void ClearAllListener();
  int ListenerCount() const { return static_cast<int>(_listenersDict.size()); }
  int CallbackCount(EventID eventID) const {
    const auto found = _listenersDict.find(eventID);
    return found == _listenersDict.end() ? 0 : static_cast<int>(found->second->size());
  }

  // Sees every post, listened to or not (the runner's trace).
  using PostObserver = std::function<void(EventID, engine::Behaviour*, const std::any&)>;
  static void SetPostObserver(PostObserver observer);

 private:
  // Shared so that a post keeps its list, and the callback it is running, alive when a callback
  // removes them: a post walks the list it started with and never copies a callback.
  using Listeners = std::vector<std::shared_ptr<const EventCallback>>;

  void DropFailed(EventID eventID, const std::shared_ptr<Listeners>& list, std::size_t index,
                  const EventCallback* failed);

  std::unordered_map<EventID, std::shared_ptr<Listeners>> _listenersDict;
};

// The bus as every behaviour uses it, passing itself as the sender.
struct EventDispatcherExtension {
  static void RegisterListener(engine::Behaviour& sender, EventID eventID, EventCallback callback);
  static void PostEvent(engine::Behaviour& sender, EventID eventID, const std::any& argument);
  static void PostEvent(engine::Behaviour& sender, EventID eventID);
  // Drops every callback of the event, whoever registered it.
  static void _RemoveEvent(engine::Behaviour& sender, EventID eventID);
};

}  // namespace game
