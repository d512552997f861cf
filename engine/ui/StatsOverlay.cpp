/*
 * Formats the run's figures into three text lines and, while visible, draws them each late update
 * as a dark rounded box with glyph quads on top. SetFigures does the formatting, so drawing only
 * measures and lays out the stored strings. Everything goes into the 2D overlay list the UI also
 * fills, where the order of adding decides what covers what.
 */
#include "engine/ui/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Text beyond 127 characters is cut off, since snprintf keeps room for the terminator.
std::string Format(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The UI system is made first: systems run in the order they were made, so its quads go down
// before these.
World& AfterTheUi(World& world) {
  // Called for its side effect while the base class argument is evaluated, before this system is
  // constructed.
  world.GetSystem<UISystem>();
  return world;
}

}  // namespace

StatsOverlay::StatsOverlay(World& world)
    : System(AfterTheUi(world)), overlay_(world.GetSystem<Overlay2D>()) {
  // Fills the lines with zeros, so there is something to draw before the first real figures come
  // in.
  SetFigures({});
}

void StatsOverlay::SetFigures(const Figures& f) {
  lines_ = {
      Format("frame ms  median %.2f  p99 %.2f  max %.2f", f.medianMs, f.p99Ms, f.maxMs),
      Format("objects %zu  colliders %d  draw calls %d", f.objects, f.colliders, f.drawCalls),
      Format("memory %.1f MiB  peak %.1f MiB", f.memoryMiB, f.peakMiB),
  };
}

void StatsOverlay::OnLateUpdate() {
  if (!visible) return;
  const Font& font = Font::Default();
  if (!font.loaded()) return;
  const glm::vec2 screen = overlay_.screenSize;
  const glm::vec4 insets = Device::Current().safeInsets();  // left, top, right, bottom
  const float room = screen.x - insets.x - insets.z;
  // About 17 pixels at 960 high, narrowed when the widest line would not fit.
  float size = std::max(12.0f, screen.y / 56.0f);
  // Taken from the unshrunk size, so narrowing the text below leaves the margins alone.
  const float margin = size * 0.5f;
  float widest = 0.0f;
  for (const std::string& line : lines_) widest = std::max(widest, font.Measure(line, size).x);
  // Four margins: one left of the box, two inside it and one to its right.
  if (widest > 0.0f && widest > room - 4.0f * margin) {
    size *= std::max(room - 4.0f * margin, 1.0f) / widest;
    widest = room - 4.0f * margin;
  }
  const float lineHeight = size * 1.25f;
  const glm::vec2 origin(insets.x + margin, insets.y + margin);
  // The height has one margin in all, half above the first line and half below the last.
  const glm::vec2 box(widest + 2.0f * margin,
                      lineHeight * static_cast<float>(lines_.size()) + margin);

  DrawItem2D back;
  // Corners run clockwise from the top left, with y growing downwards here.
  back.corners[0] = origin;
  back.corners[1] = origin + glm::vec2(box.x, 0.0f);
  back.corners[2] = origin + box;
  back.corners[3] = origin + glm::vec2(0.0f, box.y);
  back.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.72f);
  back.sizePx = box;
  back.params.x = margin * 0.6f;
  back.shape = Shape2D::RoundedRect;
  overlay_.list.Add(back);

  for (size_t i = 0; i < lines_.size(); ++i) {
    const TextLayoutResult layout = font.Layout(lines_[i], size);
    const glm::vec2 at =
        origin + glm::vec2(margin, margin * 0.5f + lineHeight * static_cast<float>(i));
    for (const GlyphQuad& g : layout.glyphs) {
      DrawItem2D item;
      item.corners[0] = at + g.min;
      item.corners[1] = at + glm::vec2(g.max.x, g.min.y);
      item.corners[2] = at + g.max;
      item.corners[3] = at + glm::vec2(g.min.x, g.max.y);
      item.uv = g.uv;
      item.color = i == 0 ? glm::vec4(1.0f, 0.92f, 0.55f, 1.0f) : glm::vec4(1.0f);
      item.color2 = item.color;
      item.sizePx = g.max - g.min;
      item.shape = Shape2D::Glyph;
      overlay_.list.Add(item);
    }
  }
}

}  // namespace engine
