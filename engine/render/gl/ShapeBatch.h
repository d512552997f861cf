#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class Font;

// Collects procedural shapes and glyphs as instanced quads and draws them in one call per
// flush. Screen items come from the 2D draw list (pixels); world sprites and text pass their
// corner and edge vectors in world units. Needs a current GL context.
class ShapeBatch {
 public:
  struct Instance {
    glm::vec3 origin;  // top-left corner
    glm::vec3 axisU;   // to the top-right corner
    glm::vec3 axisV;   // to the bottom-left corner
    glm::vec4 uv;
    glm::vec4 color;
    glm::vec4 color2;
    glm::vec4 sizeFill;  // size, fill amount, fill mode
    glm::vec4 params;
    glm::vec4 misc;  // shape, padding
  };

  ShapeBatch();
  ~ShapeBatch();
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  bool ok() const { return ok_; }
  // One program per shape.
  static constexpr int kShapeCount = static_cast<int>(Shape2D::Gradient) + 1;

  void Add(const DrawItem2D& item);
  void Add(const Instance& instance) { instances_.push_back(instance); }
  bool empty() const { return instances_.empty(); }
  // Draws what was added with `matrix` (premultiplied blending, no depth writes) and empties the
  // batch. Returns the number of draw calls made.
  int Flush(const glm::mat4& matrix);

  // Draws a whole 2D list over the current framebuffer of `size` pixels, honouring clips; with
  // `within` (pixels, as a clip), nothing outside that rectangle.
  int DrawList(const DrawList2D& list, const glm::ivec2& size, const glm::vec4* within = nullptr);

  // Extra room around a shape for its anti-aliased edge and shadow, in shape units.
  static float Padding(const DrawItem2D& item);
  // The pixels an item can touch, edge and shadow included: min x, min y, max x, max y.
  static glm::vec4 Bounds(const DrawItem2D& item);
  // Where the picture of `after` can differ from that of `before`, each drawn in order over the
  // same background; false when nowhere.
  static bool ChangedArea(const std::vector<DrawItem2D>& before,
                          const std::vector<DrawItem2D>& after, glm::vec4& area);

 private:
  // Its own program for a rectangle or gradient without rounding that covers whole pixels (a
  // backdrop, a panel's dimmer): it has no edge to smooth, so it skips the distance work, which
  // a software rasteriser pays at every pixel of a full-screen quad.
  static constexpr int kPlainShape = kShapeCount;
  static constexpr int kProgramCount = kShapeCount + 1;

  void EnsureAtlas(const Font& font);
  void BindInstances(size_t first);

  bool ok_ = true;
  GlProgram programs_[kProgramCount];
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLuint atlas_ = 0;
  const Font* atlasFont_ = nullptr;
  std::vector<Instance> instances_;
};

}  // namespace engine
