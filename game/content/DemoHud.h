#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

namespace game {

// The demo's screen layer: a top bar with coins and level, a progress bar, and a bottom panel
// with a caption, a slider and two buttons, written into the 2D draw list every frame.
class DemoHud : public engine::Behaviour {
 public:
  float sliderValue = 0.65f;
  float progress = 0.7f;
  int coins = 1250;

  void LateUpdate() override;

 private:
  void Text(engine::DrawList2D& list, std::string_view text, glm::vec2 at, float size,
            const glm::vec4& color, engine::TextAlign align, float outline = 0.0f) const;
  static engine::DrawItem2D Quad(const glm::vec4& rect, engine::Shape2D shape,
                                 const glm::vec4& color);
};

}  // namespace game
