/*
 * Lays a string out with a font and emits one quad per glyph into the draw list. Emit picks the
 * font size, places the block by its alignment, then adds an optional shadow pass and the main
 * pass. Layouts come from a cache that holds a single result, shared by PreferredSize and Emit and
 * rebuilt when one of its inputs differs.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kMaxOutline = 0.42f;  // distance units; the edge sits at 0.5

}  // namespace

const TextLayoutResult& Text::LayoutFor(float size, float maxWidth) const {
  const Font& f = ResolvedFont();
  // The font is compared by address. The returned reference points into the one cache entry, so a
  // call with other arguments overwrites what an earlier caller still holds.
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
  // Leaving on a zero font size also protects the outline's division by size further down.
  if (text.empty() || c.a <= 0.0f || fontSize <= 0.0f) return;
  const glm::vec2 box = state.size();
  // Zero means no wrapping, so a wrapped text in an empty box asks for a width of at least 1.
  const float maxWidth = wrap ? std::max(box.x, 1.0f) : 0.0f;
  float size = fontSize;
  const TextLayoutResult* layout = &LayoutFor(size, maxWidth);
  if (shrinkToFit && layout->size.x > 0.0f && layout->size.y > 0.0f) {
    // A 400 by 80 text in a 300 by 100 box gives min(1, 0.75, 1.25) = 0.75, so size 56 becomes 42.
    // The 1 keeps text from growing.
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

  const auto emitPass = [&](glm::vec2 offset, const glm::vec4& colour, const glm::vec4& outline,
                            float outlineWidth) {
    for (const GlyphQuad& g : layout->glyphs) {
      // Glyph boxes count y down from the top of the block while the element counts it up, hence
      // the swap of min and max.
      const glm::vec2 lo(left + g.min.x + offset.x, top - g.max.y + offset.y);
      const glm::vec2 hi(left + g.max.x + offset.x, top - g.min.y + offset.y);
      DrawItem2D item;
      item.corners[0] = state.ToWindow({lo.x, hi.y});
      item.corners[1] = state.ToWindow({hi.x, hi.y});
      item.corners[2] = state.ToWindow({hi.x, lo.y});
      item.corners[3] = state.ToWindow({lo.x, lo.y});
      item.uv = g.uv;
      item.color = colour;
      item.color2 = outline;
      item.params.x = outlineWidth;
      item.sizePx = (hi - lo) * ppu;
      item.shape = Shape2D::Glyph;
      item.clip = state.clip;
      out.Add(item);
    }
  };

  if (effect == TextEffect::Shadow) {
    glm::vec4 shade = effectColor;
    // The shadow fades along with the text.
    shade.a *= c.a;
    emitPass(effectDistance, shade, shade, 0.0f);
  }
  float outlineWidth = 0.0f;
  if (effect == TextEffect::Outline) {
    // The shader draws the outline in the same pass, as a band of the glyphs' distance field;
    // the field reaches a few bake pixels out, so very thick outlines are capped.
    const Font& f = ResolvedFont();
    // Uses the shrunk size, so the outline keeps its canvas width. With 64 bake pixels and size
    // 32, a distance of 5 spans 10 bake pixels.
    const float bakePixelsPerUnit = f.bakePixels() / size;
    outlineWidth =
        std::min(glm::length(effectDistance) * bakePixelsPerUnit * f.distanceScale(), kMaxOutline);
  }
  emitPass(glm::vec2(0.0f), c, effectColor, outlineWidth);
}

}  // namespace engine
