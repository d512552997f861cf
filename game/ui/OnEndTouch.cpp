/*
 * Turns a lifted finger into CanControl and a click that did not drag into Attack, both posted as
 * events.
 */
#include "game/ui/OnEndTouch.h"

#include "game/shell/EventDispatcher.h"

namespace game {

void OnEndTouch::OnPointerUp(const engine::PointerEventData& /*e*/) {
  EventDispatcherExtension::PostEvent(*this, EventID::CanControl);
}

void OnEndTouch::OnPointerClick(const engine::PointerEventData& e) {
  if (e.dragging) return;
  EventDispatcherExtension::PostEvent(*this, EventID::Attack);
}

}  // namespace game
