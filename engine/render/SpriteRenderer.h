#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/DrawList2D.h"

namespace engine {

// A flat shape in the world (a health bar, a marker), drawn procedurally like the 2D layer's
// shapes, on the object's local xy plane or facing the camera. `size` is in world units and can
// change every frame; with `pivot` (0, 0.5) a bar shrinks towards its left end.
class SpriteRenderer : public Behaviour {
 public:
  glm::vec2 size{1.0f, 1.0f};
  glm::vec2 pivot{0.5f, 0.5f};  // (0, 0) bottom-left, (1, 1) top-right
  glm::vec4 color{1.0f};
  glm::vec4 color2{1.0f};
  Shape2D shape = Shape2D::Rect;
  glm::vec4 params{0.0f};  // as for Shape2D, lengths in world units
  Fill2D fill = Fill2D::None;
  float fillAmount = 1.0f;
  bool billboard = false;
  int sortingOrder = 0;  // among sprites and texts at one spot, higher draws on top

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
