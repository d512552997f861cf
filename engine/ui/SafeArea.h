#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Keeps its rectangle inside the device's safe area: it fills its parent (a full-screen object)
// less the device's insets, turned into canvas units. A screen's buttons and texts go under one;
// backdrops that should reach the screen's edges stay outside it.
class SafeArea : public Behaviour {
 public:
  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();
};

}  // namespace engine
