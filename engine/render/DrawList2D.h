#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace engine {

// Shapes the 2D shader draws procedurally, so the interface needs no image files.
enum class Shape2D : uint8_t {
  Rect,         // plain filled rectangle
  RoundedRect,  // params.x: corner radius in pixels; params.w: soft shadow size in pixels
  Circle,       // filled disc inscribed in the quad
  Ring,         // params.x: ring thickness as a fraction of the radius
  Star,         // five-pointed star
  Coin,         // gold coin with rim and shine (colour tints it)
  Arrow,        // arrow pointing up in quad space (rotate the quad for other directions)
  Hand,         // pointing hand, for tutorial prompts
  Glyph,        // a glyph from the font atlas: uv selects it; the atlas holds distances
  Gradient,     // vertical gradient from color (top) to color2 (bottom)
};

// How much of a shape is drawn (an image's fill amount).
enum class Fill2D : uint8_t {
  None,
  Horizontal,  // from the left edge
  Vertical,    // from the bottom edge
  Radial360,   // clockwise from the top
};

// One quad of the screen-space layer. Positions are window pixels, origin top-left, y down,
// corners in the order top-left, top-right, bottom-right, bottom-left.
struct DrawItem2D {
  glm::vec2 corners[4];
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 (atlas rect for glyphs)
  glm::vec4 color{1.0f};
  glm::vec4 color2{1.0f};  // second colour (gradient bottom, shape accents)
  glm::vec2 sizePx{0.0f};  // unrotated size in pixels, for resolution-independent edges
  glm::vec4 params{0.0f};  // shape-specific, see Shape2D
  float fillAmount = 1.0f;
  Fill2D fill = Fill2D::None;
  Shape2D shape = Shape2D::Rect;
  glm::vec4 clip{0.0f};  // scissor min x, min y, max x, max y in pixels; all zero = none

  bool operator==(const DrawItem2D&) const = default;
};

struct DrawList2D {
  std::vector<DrawItem2D> items;
  void Clear() { items.clear(); }
  void Add(const DrawItem2D& item) { items.push_back(item); }
};

// The screen-space layer of one frame: the UI writes it in LateUpdate, the renderer draws it
// over the 3D scene, and it is cleared at the end of the frame.
class Overlay2D : public System {
 public:
  explicit Overlay2D(World& world) : System(world) {}
  DrawList2D list;
  glm::vec2 screenSize{1080.0f, 1920.0f};  // set by the platform each frame
  void OnEndOfFrame() override { list.Clear(); }
};

}  // namespace engine
