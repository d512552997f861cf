#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

namespace engine {

const TextLayoutResult& Text::LayoutFor(float size, float maxWidth) const {
  const Font& f = ResolvedFont();
  if (cache_.text != text || cache_.size != size || cache_.maxWidth != maxWidth ||
      cache_.lineSpacing != lineSpacing || cache_.align != align || cache_.font != &f) {
    cache_.text = text;
    cache_.size = size;
    cache_.maxWidth = maxWidth;
    cache_.lineSpacing = lineSpacing;
    cache_.align = align;
    cache_.font = &f;
    cache_.result = f.Layout(text, size, align, maxWidth, lineSpacing);
  }
  return cache_.result;
}

glm::vec2 Text::PreferredSize(float width) const {
  return LayoutFor(fontSize, wrap ? width : 0.0f).size;
}

void Text::Emit(const RectState& state, DrawList2D& out) const {
  const glm::vec4 c = finalColor();
  if (text.empty() || c.a <= 0.0f || fontSize <= 0.0f) return;
  const glm::vec2 box = state.size();
  const float maxWidth = wrap ? std::max(box.x, 1.0f) : 0.0f;
  float size = fontSize;
  const TextLayoutResult* layout = &LayoutFor(size, maxWidth);
  if (shrinkToFit && layout->size.x > 0.0f && layout->size.y > 0.0f) {
    const float fit = std::min({1.0f, box.x / layout->size.x, box.y / layout->size.y});
    if (fit < 1.0f) {
      size = fontSize * fit;
      layout = &LayoutFor(size, maxWidth);
    }
  }
  if (layout->glyphs.empty()) return;

  // Top-left of the text block in the element's space (y up).
  const glm::vec2 extent = layout->size;
  const float left = align == TextAlign::Left     ? state.min.x
                     : align == TextAlign::Center ? (state.min.x + state.max.x - extent.x) * 0.5f
                                                  : state.max.x - extent.x;
  const float top = verticalAlign == VerticalAlign::Top ? state.max.y
                    : verticalAlign == VerticalAlign::Middle
                        ? (state.min.y + state.max.y + extent.y) * 0.5f
                        : state.min.y + extent.y;
  const float ppu = state.pixelsPerUnit();

  const auto emitPass = [&](glm::vec2 offset, const glm::vec4& colour) {
    for (const GlyphQuad& g : layout->glyphs) {
      const glm::vec2 lo(left + g.min.x + offset.x, top - g.max.y + offset.y);
      const glm::vec2 hi(left + g.max.x + offset.x, top - g.min.y + offset.y);
      DrawItem2D item;
      item.corners[0] = state.ToWindow({lo.x, hi.y});
      item.corners[1] = state.ToWindow({hi.x, hi.y});
      item.corners[2] = state.ToWindow({hi.x, lo.y});
      item.corners[3] = state.ToWindow({lo.x, lo.y});
      item.uv = g.uv;
      item.color = colour;
      item.color2 = colour;
      item.sizePx = (hi - lo) * ppu;
      item.shape = Shape2D::Glyph;
      item.clip = state.clip;
      out.Add(item);
    }
  };

  glm::vec4 shade = effectColor;
  shade.a *= c.a;
  if (effect == TextEffect::Shadow) {
    emitPass(effectDistance, shade);
  } else if (effect == TextEffect::Outline) {
    const float d = glm::length(effectDistance);
    constexpr std::array<glm::vec2, 8> kDirections = {glm::vec2(1, 0),
                                                      glm::vec2(-1, 0),
                                                      glm::vec2(0, 1),
                                                      glm::vec2(0, -1),
                                                      glm::vec2(0.707f, 0.707f),
                                                      glm::vec2(-0.707f, 0.707f),
                                                      glm::vec2(0.707f, -0.707f),
                                                      glm::vec2(-0.707f, -0.707f)};
    for (const glm::vec2& dir : kDirections) emitPass(dir * d, shade);
  }
  emitPass(glm::vec2(0.0f), c);
}

}  // namespace engine
