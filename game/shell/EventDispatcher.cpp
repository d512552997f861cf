/*
 * Keeps one shared callback list per event and runs it on each post. RegisterListener appends and
 * PostEvent walks by position; callbacks may register, remove or post again while the walk is
 * under way, so the walk rechecks the list's size at every step. An event that loses its last
 * callback also loses its map entry, so ListenerCount counts events that still have callbacks.
 */
#include "game/shell/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"

namespace game {

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
  std::shared_ptr<Listeners>& list = _listenersDict[eventID];
  if (!list) list = std::make_shared<Listeners>();
  list->push_back(std::make_shared<const EventCallback>(std::move(callback)));
}

namespace {
EventDispatcher::PostObserver& PostObserverSlot() {
  static engine::WorldLocal<EventDispatcher::PostObserver> observer;
  return observer.get();
}
}  // namespace

void EventDispatcher::SetPostObserver(PostObserver observer) {
  PostObserverSlot() = std::move(observer);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Behaviour* sender,
                                const std::any& argument) {
  // Runs outside the try below, so an exception from the observer reaches the poster.
  if (PostObserverSlot()) PostObserverSlot()(eventID, sender, argument);
  const auto found = _listenersDict.find(eventID);
  if (found == _listenersDict.end()) return;
  // When _RemoveListener or ClearAllListener drops the map entry during the post, the callbacks
  // already in this list still run.
  const std::shared_ptr<Listeners> list = found->second;

  // Callbacks added during the post wait for the next one.
  std::size_t n = list->size();
  // The second bound matters when a callback removes others: with n = 3 and one callback left, i =
  // 1 ends the loop instead of reading past the end.
  for (std::size_t i = 0; i < n && i < list->size(); ++i) {
    const std::shared_ptr<const EventCallback> callback = (*list)[i];
    try {
      (*callback)(sender, argument);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
      engine::Log::Info("Remove listener at " + EventIDName(eventID) +
                        " that cause the exception, message: " + e.what());
      DropFailed(eventID, list, i, callback.get());
      // In a list A, B, C where B throws, C moves to index 1; i steps back to 0 and ++i brings it
      // to C. At i = 0 the unsigned index wraps, and ++i returns it to 0.
      --i;
      --n;
    } catch (...) {
      engine::Log::Exception("unknown exception");
      engine::Log::Info("Remove listener at " + EventIDName(eventID) +
                        " that cause the exception, message: unknown exception");
      DropFailed(eventID, list, i, callback.get());
      --i;
      --n;
    }
  }
}

void EventDispatcher::DropFailed(EventID eventID, const std::shared_ptr<Listeners>& list,
                                 std::size_t index, const EventCallback* failed) {
  // The failing callback may itself have changed the list; remove it wherever it now is.
  auto at = list->begin() + static_cast<std::ptrdiff_t>(std::min(index, list->size()));
  // Compares addresses, not ids: equal copies may be registered side by side, and only the one
  // that threw is dropped.
  if (at == list->end() || at->get() != failed) {
    at = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.get() == failed; });
  }
  if (at != list->end()) list->erase(at);
  if (!list->empty()) return;
  // A callback may have removed the event and registered it anew; the entry then holds a different
  // list, which must stay.
  const auto found = _listenersDict.find(eventID);
  if (found != _listenersDict.end() && found->second == list) _listenersDict.erase(found);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  const auto found = _listenersDict.find(eventID);
  if (found == _listenersDict.end()) return;
  Listeners& list = *found->second;
  const auto at =
      std::find_if(list.begin(), list.end(), [&](const auto& c) { return *c == callback; });
  if (at == list.end()) return;
  list.erase(at);
  if (list.empty()) _listenersDict.erase(found);
}

void EventDispatcher::_RemoveListener(EventID eventID) {
  _listenersDict.erase(eventID);
}

void EventDispatcher::RemoveRedundancies() {
  for (auto& [eventID, list] : _listenersDict) {
    // Goes backwards, so an erase shifts only entries already checked.
    for (std::size_t i = list->size(); i-- > 0;) {
      if ((*list)[i]->dead()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Empty lists go in a second pass, as erasing a map entry inside the loop would invalidate its
  // iterator.
  std::erase_if(_listenersDict, [](const auto& entry) { return entry.second->empty(); });
}

void EventDispatcher::ClearAllListener() {
  _listenersDict.clear();
}

// The sender is not recorded as the owner; RemoveRedundancies can detect a destroyed owner only if
// the EventCallback was made with one.
void EventDispatcherExtension::RegisterListener(engine::Behaviour& /*sender*/, EventID eventID,
                                                EventCallback callback) {
  EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(engine::Behaviour& sender, EventID eventID,
                                         const std::any& argument) {
  EventDispatcher::Instance()->PostEvent(eventID, &sender, argument);
}

void EventDispatcherExtension::PostEvent(engine::Behaviour& sender, EventID eventID) {
  EventDispatcher::Instance()->PostEvent(eventID, &sender, std::any());
}

void EventDispatcherExtension::_RemoveEvent(engine::Behaviour& /*sender*/, EventID eventID) {
  EventDispatcher::Instance()->_RemoveListener(eventID);
}

}  // namespace game
