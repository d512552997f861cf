/*
 * Changes to an object's active flag or behaviours are stored first, then counted in treeVersion_
 * up the parent chain, and only then handed to the world. SendMessage runs on the object alone and
 * does not go down to children.
 */
#include "engine/core/SceneObject.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  NoteTreeChanged();
  world_.RefreshActive(*this);
}

void SceneObject::NoteTreeChanged() {
  for (Transform* t = &transform_; t != nullptr; t = t->parent()) ++t->gameObject().treeVersion_;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  // The reference outlives the move below, since the vector takes over the pointer and the
  // behaviour stays where it is.
  Behaviour& b = *behaviour;
  b.owner_ = this;
  behaviours_.push_back(std::move(behaviour));
  NoteTreeChanged();
  world_.RegisterBehaviour(b);
}

bool SceneObject::SendMessage(std::string_view message) {
  bool handled = false;
  // Handlers may add behaviours; walk by index over what is there now.
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    // Points at the behaviour, not at the vector's slot, so it holds when a handler makes
    // behaviours_ grow.
    Behaviour* b = behaviours_[i].get();
    if (b->destroying_) continue;
    // Handlers may register more: call copies, over the handlers there are now.
    const size_t handlers = b->messages_.size();
    for (size_t h = 0; h < handlers; ++h) {
      if (b->messages_[h].first == message) {
        // Set before the call, so a handler that throws still counts as handled; the remaining
        // handlers run after the exception is logged.
        handled = true;
        const std::function<void()> handler = b->messages_[h].second;
        try {
          handler();
        } catch (const std::exception& e) {
          Log::Exception(e);
        }
      }
    }
  }
  return handled;
}

}  // namespace engine
