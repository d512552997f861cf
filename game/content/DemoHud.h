#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace engine {
class World;
}

namespace game {

// The demo's screen layer, built from the UI widgets on a canvas of its own: a top bar with
// coins, the level and its progress, a pause button and a power-up timer, and a bottom panel
// with a caption, a music slider, a vibration toggle and two buttons. The behaviour keeps the
// numbers on screen and nudges the tutorial hand.
class DemoHud : public engine::Behaviour {
 public:
  // Builds the canvas and everything on it; returns the behaviour on the canvas.
  static DemoHud& Build(engine::World& world);
  // Window rectangle (x, y, width, height) of the HUD object with that name, as laid out now;
  // zero when there is none.
  static glm::vec4 WindowRect(const engine::World& world, std::string_view name);

  float progress = 0.7f;
  float boost = 0.62f;  // power-up time left, 0..1
  int coins = 1250;

  engine::Ref<engine::Text> coinLabel;
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Image> boostTimer;
  engine::Ref<engine::Slider> music;
  engine::Ref<engine::Image> vibrationDot;
  engine::Ref<engine::Button> play;
  engine::Ref<engine::Button> shop;
  engine::Ref<engine::RectLayout> hand;

  void Update() override;

 private:
  int shownCoins_ = -1;
  glm::vec2 handRest_{0.0f};
};

}  // namespace game
