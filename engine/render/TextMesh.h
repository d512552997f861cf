#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Font.h"

namespace engine {

// Text drawn in the world on its object's local xy plane (read from the -z side, like a sign
// facing a camera that looks along +z), or always facing the camera with `billboard`.
class TextMesh : public Behaviour {
 public:
  std::string text;
  glm::vec4 color{1.0f};
  float characterSize = 0.5f;  // em height in world units
  TextAlign alignment = TextAlign::Center;
  glm::vec2 pivot{0.5f, 0.5f};  // of the text block: (0, 0) top-left, (1, 1) bottom-right
  bool billboard = false;
  float outlineWidth = 0.0f;  // in distance units, 0..0.4
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  int sortingOrder = 0;

  // The layout for the current text and size, cached between frames.
  const TextLayoutResult& Layout() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable TextLayoutResult layout_;
  mutable std::string laidOutText_;
  mutable float laidOutSize_ = -1.0f;
  mutable TextAlign laidOutAlign_ = TextAlign::Left;
};

}  // namespace engine
