#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// Binds a panel's button to one of its operations; a click after the panel is gone does nothing.
template <class Panel>
void BindClick(engine::Ref<engine::Button>& button, Panel& panel, void (Panel::*action)()) {
  if (!button) return;
  button->onClick.AddListener([self = engine::Ref<Panel>(&panel), action] {
    if (Panel* p = self.get()) (p->*action)();
  });
}

}  // namespace game
