/*
 * Passes a behaviour's calls on to its owner and the world. SceneObject::Attach sets owner_ after
 * construction, so a constructor must not use the calls that go through it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const {
  return owner_->transform();
}

World& Behaviour::world() const {
  return owner_->world();
}

void Behaviour::SetEnabled(bool enabled) {
  // A fresh behaviour has enabled_ true, so SetEnabled(true) on it stops here and the world hears
  // nothing.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->NoteTreeChanged();
  owner_->world().SetBehaviourEnabled(*this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
  // Testing owner_ first makes this false, not a crash, before the behaviour is attached.
  return enabled_ && owner_ != nullptr && owner_->activeInHierarchy() && !destroying_;
}

void Behaviour::StartRoutine(std::string name, Routine routine) {
  owner_->world().StartRoutine(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
  owner_->world().StopRoutines(*this, name);
}

void Behaviour::StopAllRoutines() {
  owner_->world().StopAllRoutines(*this);
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
  return owner_->world().IsRoutineRunning(*this, name);
}

void Behaviour::OnMessage(std::string name, std::function<void()> handler) {
  messages_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
