/*
 * Converts sprites and laid-out text into world-space instances for the shape batch. Both paths
 * take an origin and two axes from the object's matrix, shift by the pivot, and express each quad
 * as a top-left corner with edges to the right and down. Sprites are returned to the caller, while
 * glyphs go straight into the batch.
 */
#include "engine/render/gl/WorldQuads.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

struct Axes {
  glm::vec3 origin;
  glm::vec3 right;
  glm::vec3 up;
};

// The lengths of the first two matrix columns are the object's scale, which is all a billboard
// keeps of them; its own rotation is dropped.
Axes AxesOf(const glm::mat4& m, bool billboard, const glm::vec3& camRight, const glm::vec3& camUp) {
  const glm::vec3 right = billboard ? camRight * glm::length(glm::vec3(m[0])) : glm::vec3(m[0]);
  const glm::vec3 up = billboard ? camUp * glm::length(glm::vec3(m[1])) : glm::vec3(m[1]);
  return {glm::vec3(m[3]), right, up};
}

}  // namespace

ShapeBatch::Instance SpriteQuad(const SpriteRenderer& s, const glm::vec3& camRight,
                                const glm::vec3& camUp) {
  const Axes a = AxesOf(s.transform().LocalToWorldMatrix(), s.billboard, camRight, camUp);
  ShapeBatch::Instance in;
  // The pivot is a fraction measured from the bottom-left. With pivot (0.5, 0.5) and size 2 by 1,
  // the corner lies 1 left of and 0.5 above the object's position.
  in.origin = a.origin - a.right * (s.pivot.x * s.size.x) + a.up * ((1.0f - s.pivot.y) * s.size.y);
  in.axisU = a.right * s.size.x;
  in.axisV = -a.up * s.size.y;
  const glm::vec2 size(glm::length(in.axisU), glm::length(in.axisV));
  in.uv = glm::vec4(0, 0, 1, 1);
  in.color = s.color;
  in.color2 = s.color2;
  in.sizeFill = glm::vec4(size, std::clamp(s.fillAmount, 0.0f, 1.0f), static_cast<float>(s.fill));
  in.params = s.params;
  in.misc = glm::vec4(static_cast<float>(s.shape), 0.0f, 0.0f, 0.0f);
  return in;
}

void AddTextQuads(const TextMesh& t, const glm::vec3& camRight, const glm::vec3& camUp,
                  ShapeBatch& batch) {
  const TextLayoutResult& layout = t.Layout();
  const Axes a = AxesOf(t.transform().LocalToWorldMatrix(), t.billboard, camRight, camUp);
  // Here the pivot is measured from the top-left of the layout: x 0.5 on a text 4 wide shifts each
  // glyph left by 2.
  const glm::vec2 offset = -t.pivot * layout.size;
  for (const GlyphQuad& g : layout.glyphs) {
    ShapeBatch::Instance in;
    const glm::vec2 min = g.min + offset;
    const glm::vec2 extent = g.max - g.min;
    // Layout y grows downwards, so it is subtracted along the up axis.
    in.origin = a.origin + a.right * min.x - a.up * min.y;
    in.axisU = a.right * extent.x;
    in.axisV = -a.up * extent.y;
    in.uv = g.uv;
    in.color = t.color;
    in.color2 = t.outlineColor;
    in.sizeFill = glm::vec4(glm::length(in.axisU), glm::length(in.axisV), 1.0f, 0.0f);
    in.params = glm::vec4(t.outlineWidth, 0.0f, 0.0f, 0.0f);
    in.misc = glm::vec4(static_cast<float>(Shape2D::Glyph), 0.0f, 0.0f, 0.0f);
    batch.Add(in);
  }
}

}  // namespace engine
