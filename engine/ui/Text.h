#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class VerticalAlign { Top, Middle, Bottom };
enum class TextEffect { None, Shadow, Outline };

// A label: the text laid out with the SDF font in the rectangle. Line breaks in the string start
// new lines; `wrap` also breaks at spaces to fit the width. Texts do not catch pointers unless
// asked to, so a label never blocks the button or touch area under it.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 56.0f;  // em height, canvas units
  TextAlign align = TextAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = false;
  bool shrinkToFit = false;  // scale the font down until the text fits the rectangle
  float lineSpacing = 1.0f;
  TextEffect effect = TextEffect::None;
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.45f};
  glm::vec2 effectDistance{0.0f, -5.0f};  // canvas units; the outline uses its length
  const Font* font = nullptr;             // null: Font::Default()

  // Size of the laid-out text at `fontSize` (wrapped to `width` when wrapping and width > 0).
  glm::vec2 PreferredSize(float width = 0.0f) const;
  void Emit(const RectState& state, DrawList2D& out) const override;

 private:
  const Font& ResolvedFont() const { return font != nullptr ? *font : Font::Default(); }
  const TextLayoutResult& LayoutFor(float size, float maxWidth) const;

  struct Cache {
    std::string text;
    float size = -1.0f;
    float maxWidth = -1.0f;
    float lineSpacing = -1.0f;
    TextAlign align = TextAlign::Left;
    const Font* font = nullptr;
    TextLayoutResult result;
  };
  mutable Cache cache_;
};

}  // namespace engine
