/*
 * Turns 2D draw items into instanced quads and draws them with one shader program per shape.
 * DrawList splits a list wherever the clip changes, reorders each stretch to lengthen runs of one
 * shape, then passes it through Add, which packs items into instances_, and Flush, which uploads
 * them and issues one draw call per run. Flush empties instances_ whether or not it could draw.
 * Padding is shared by the packing, the overlap test and Bounds, so the quad the shader grows and
 * the area reported by ChangedArea agree.
 */
#include "engine/render/gl/ShapeBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Font.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

namespace {

struct Attribute {
  GLint size;
  size_t offset;
};

// The index here is the attribute location, so the order has to match the layout(location = n)
// inputs of kShapeVertex.
constexpr Attribute kAttributes[] = {
    {3, offsetof(ShapeBatch::Instance, origin)},   {3, offsetof(ShapeBatch::Instance, axisU)},
    {3, offsetof(ShapeBatch::Instance, axisV)},    {4, offsetof(ShapeBatch::Instance, uv)},
    {4, offsetof(ShapeBatch::Instance, color)},    {4, offsetof(ShapeBatch::Instance, color2)},
    {4, offsetof(ShapeBatch::Instance, sizeFill)}, {4, offsetof(ShapeBatch::Instance, params)},
    {4, offsetof(ShapeBatch::Instance, misc)},
};

int ShapeOf(const ShapeBatch::Instance& instance) {
  // The shape travels as a float, so half is added before the cut to land on the intended integer.
  return static_cast<int>(instance.misc.x + 0.5f);
}

struct Placed {
  const DrawItem2D* item;
  glm::vec4 bounds;  // min x, min y, max x, max y with the shape's padding
  // Lower levels are drawn first; items that share a level may be regrouped by shape.
  int level;
};

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  // The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10 to
  // 20 stay apart.
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Reorders one clip's items so that runs of a shape are as long as they can be without changing
// the picture: an item only has to follow the earlier items it overlaps, and among those only
// the ones of another shape need another draw call between them.
void OrderForBatching(std::vector<Placed>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    Placed& p = items[i];
    const DrawItem2D& it = *p.item;
    glm::vec2 lo = it.corners[0], hi = it.corners[0];
    for (const glm::vec2& c : it.corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    const float pad = ShapeBatch::Padding(it) + 1.0f;
    p.bounds = glm::vec4(lo - pad, hi + pad);
    p.level = 0;
    // Looks back at each earlier item, so the cost grows with the square of the number of items
    // under one clip.
    for (size_t j = 0; j < i; ++j) {
      const Placed& q = items[j];
      if (!Overlap(p.bounds, q.bounds)) continue;
      // Take panel A, text on A, panel B elsewhere and text on B: the levels are 0, 1, 0, 1, so
      // both panels are drawn and then both texts, in two runs instead of four.
      p.level = std::max(p.level, q.level + (q.item->shape != it.shape ? 1 : 0));
    }
  }
  // The sort has to be stable: overlapping items of one shape can share a level, and only their
  // original order keeps the later one on top.
  std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
    if (a.level != b.level) return a.level < b.level;
    return a.item->shape < b.item->shape;
  });
}

}  // namespace

ShapeBatch::ShapeBatch() {
  const std::string vertex = std::string(ShaderSources::kHeader) + ShaderSources::kShapeVertex;
  for (int shape = 0; shape < kProgramCount; ++shape) {
    // The define goes after the header because #version must come before anything else in the
    // source.
    const std::string fragment = std::string(ShaderSources::kHeader) + "#define SHAPE " +
                                 std::to_string(shape) + "\n" + ShaderSources::kShapeFragment;
    // Build stands first in the condition so that the remaining programs are still built after one
    // fails; a single failure leaves ok_ false and Flush then draws nothing.
    ok_ = programs_[shape].Build("shape " + std::to_string(shape), vertex, fragment) && ok_;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < std::size(kAttributes); ++i) {
    glEnableVertexAttribArray(i);
    // Attributes advance once per quad; the six corners come from gl_VertexID.
    glVertexAttribDivisor(i, 1);
  }
  BindInstances(0);
  glBindVertexArray(0);
}

// Points the attributes at instance number first, which lets a run start in the middle of the
// buffer without a base-instance draw call. The vertex array and the buffer must both be bound,
// since glVertexAttribPointer records into one and reads the other.
void ShapeBatch::BindInstances(size_t first) {
  const size_t base = first * sizeof(Instance);
  for (GLuint i = 0; i < std::size(kAttributes); ++i) {
    glVertexAttribPointer(i, kAttributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + kAttributes[i].offset));
  }
}

ShapeBatch::~ShapeBatch() {
  // Without a current context there is nothing the delete calls could act on.
  if (!GlContextCurrent()) return;
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

namespace {

// Tells whether an item can use the plain program, which computes no edge coverage: an unfilled
// rectangle or square-cornered gradient, upright, with every corner on a whole pixel. A corner at
// 10.5 needs a half-covered edge, so it is refused.
bool CoversWholePixels(const DrawItem2D& item) {
  if (item.fill != Fill2D::None) return false;
  if (item.shape != Shape2D::Rect && !(item.shape == Shape2D::Gradient && item.params.x <= 0.0f)) {
    return false;
  }
  const glm::vec2 u = item.corners[1] - item.corners[0];
  const glm::vec2 v = item.corners[3] - item.corners[0];
  if (u.y != 0.0f || v.x != 0.0f || item.corners[2] != item.corners[1] + v) return false;
  for (const glm::vec2& c : item.corners) {
    if (c != glm::floor(c)) return false;
  }
  return true;
}

}  // namespace

float ShapeBatch::Padding(const DrawItem2D& item) {
  switch (item.shape) {
    case Shape2D::Glyph:
      return 0.0f;
    case Shape2D::RoundedRect:
      // The shader moves the shadow down by 0.35 of params.w and fades it out over one params.w, a
      // reach of 1.35. With 10 that is 13.5 units, inside the 15.5 given here.
      return 1.5f + std::max(0.0f, item.params.w) * 1.4f;
    default:
      return 1.5f;
  }
}

namespace {

glm::vec2 SizeOf(const DrawItem2D& item) {
  // The size sets the unit for the shader's distances, padding and radii; the edge lengths stand
  // in unless both given sizes are positive.
  if (item.sizePx.x > 0.0f && item.sizePx.y > 0.0f) return item.sizePx;
  return glm::vec2(glm::length(item.corners[1] - item.corners[0]),
                   glm::length(item.corners[3] - item.corners[0]));
}

}  // namespace

// For a plain circle 100 wide starting at x = 10, the padding of 1.5 gives 8.5 to 111.5, and
// rounding outwards plus the extra pixel gives 7 to 113.
glm::vec4 ShapeBatch::Bounds(const DrawItem2D& item) {
  // The quad grown by the padding as the vertex shader grows it, plus a pixel for rounding.
  const glm::vec2 pad = glm::vec2(Padding(item)) / glm::max(SizeOf(item), glm::vec2(1e-4f));
  const glm::vec2 u = item.corners[1] - item.corners[0];
  const glm::vec2 v = item.corners[3] - item.corners[0];
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2 e : {-pad, glm::vec2(1.0f + pad.x, -pad.y), 1.0f + pad,
                            glm::vec2(-pad.x, 1.0f + pad.y)}) {
    const glm::vec2 p = item.corners[0] + u * e.x + v * e.y;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return glm::vec4(glm::floor(lo) - 1.0f, glm::ceil(hi) + 1.0f);
}

// Returns false and leaves area untouched when the lists are equal; otherwise area becomes the box
// around the old and new places of what changed.
bool ShapeBatch::ChangedArea(const std::vector<DrawItem2D>& before,
                             const std::vector<DrawItem2D>& after, glm::vec4& area) {
  // A pixel that no changed item touches, before or after, is covered by the same items in the
  // same order. Past the first item added or taken away, every item counts as changed.
  bool any = false;
  const auto grow = [&](const DrawItem2D& item) {
    const glm::vec4 b = Bounds(item);
    area = any ? glm::vec4(glm::min(glm::vec2(area), glm::vec2(b)),
                           glm::max(glm::vec2(area.z, area.w), glm::vec2(b.z, b.w)))
               : b;
    any = true;
  };
  const size_t common = std::min(before.size(), after.size());
  const bool sameCount = before.size() == after.size();
  size_t i = 0;
  for (; i < common; ++i) {
    if (before[i] == after[i]) continue;
    // With different counts the indices no longer pair up, so the loops below take the rest of
    // both lists from here.
    if (!sameCount) break;
    grow(before[i]);
    grow(after[i]);
  }
  for (size_t k = i; k < before.size(); ++k) grow(before[k]);
  for (size_t k = i; k < after.size(); ++k) grow(after[k]);
  return any;
}

void ShapeBatch::Add(const DrawItem2D& item) {
  Instance in;
  in.origin = glm::vec3(item.corners[0], 0.0f);
  in.axisU = glm::vec3(item.corners[1] - item.corners[0], 0.0f);
  in.axisV = glm::vec3(item.corners[3] - item.corners[0], 0.0f);
  in.uv = item.uv;
  in.color = item.color;
  in.color2 = item.color2;
  const glm::vec2 size = SizeOf(item);
  in.sizeFill =
      glm::vec4(size, std::clamp(item.fillAmount, 0.0f, 1.0f), static_cast<float>(item.fill));
  in.params = item.params;
  in.misc = glm::vec4(static_cast<float>(item.shape), Padding(item), 0.0f, 0.0f);
  if (CoversWholePixels(item)) {
    // The plain program blends from color to color2, while a Rect has one colour, so both ends get
    // the same one.
    if (item.shape == Shape2D::Rect) in.color2 = item.color;
    // Padding is zero here because this program paints every pixel of its quad, and a grown quad
    // would show.
    in.misc = glm::vec4(static_cast<float>(kPlainShape), 0.0f, 0.0f, 0.0f);
  }
  instances_.push_back(in);
}

void ShapeBatch::EnsureAtlas(const Font& font) {
  // The atlas is uploaded again only when a different font object is passed.
  if (atlasFont_ == &font && atlas_ != 0) return;
  if (atlas_ == 0) glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are single bytes packed tightly, so a width that is not a multiple of 4 would be read
  // skewed under the default alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font.loaded() && !font.atlas().empty()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
  } else {
    // One zero texel reads as far outside any letter, so the glyph fill comes out empty.
    const uint8_t empty = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // There are no mipmaps, and the default minifying filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasFont_ = &font;
}

int ShapeBatch::Flush(const glm::mat4& matrix) {
  if (instances_.empty() || !ok_) {
    // Dropped even when the programs failed, so the batch does not grow from frame to frame.
    instances_.clear();
    return 0;
  }
  EnsureAtlas(Font::Default());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  // Runs of one shape share a program; order is kept, so overlaps stay right.
  int calls = 0;
  for (size_t start = 0; start < instances_.size();) {
    const int shape = std::clamp(ShapeOf(instances_[start]), 0, kProgramCount - 1);
    size_t end = start + 1;
    bool opaque = shape == kPlainShape;
    const auto seeThrough = [](const Instance& in) {
      return in.color.a < 1.0f || in.color2.a < 1.0f;
    };
    if (opaque && seeThrough(instances_[start])) opaque = false;
    while (end < instances_.size() && ShapeOf(instances_[end]) == shape) {
      // One translucent instance makes the whole run blend, as blending is switched per draw call.
      if (seeThrough(instances_[end])) opaque = false;
      ++end;
    }
    GlProgram& program = programs_[shape];
    program.Use();
    glUniformMatrix4fv(program.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(program.Uniform("uAtlas"), 0);
    BindInstances(start);
    // Opaque plain rectangles replace what is below: no need to read it back to blend.
    if (opaque) glDisable(GL_BLEND);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - start));
    // Blending is turned back on for the next run, so callers are expected to have it enabled on
    // entry.
    if (opaque) glEnable(GL_BLEND);
    ++calls;
    start = end;
  }
  glBindVertexArray(0);
  instances_.clear();
  return calls;
}

int ShapeBatch::DrawList(const DrawList2D& list, const glm::ivec2& size, const glm::vec4* within) {
  if (list.items.empty()) return 0;
  // Top and bottom are swapped so that y grows downwards from the top left, in pixels.
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, -1.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shaders put out premultiplied colours, so the source is not multiplied by alpha again.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  int calls = 0;
  glm::vec4 clip(0.0f);
  // An all-zero clip means no clip; with within given, the scissor is the overlap of the two.
  auto applyClip = [&](glm::vec4 c) {
    if (within != nullptr) {
      const glm::vec4 w = *within;
      c = c == glm::vec4(0.0f) ? w
                               : glm::vec4(std::max(c.x, w.x), std::max(c.y, w.y),
                                           std::min(c.z, w.z), std::min(c.w, w.w));
    } else if (c == glm::vec4(0.0f)) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    const int x0 = static_cast<int>(std::floor(c.x));
    const int x1 = static_cast<int>(std::ceil(c.z));
    const int y0 = static_cast<int>(std::floor(c.y));
    const int y1 = static_cast<int>(std::ceil(c.w));
    // The scissor counts y from the bottom: in a window 600 high, a clip from 100 to 150 starts at
    // 450. Clips that do not meet would give a negative size, which GL rejects, hence the zero
    // floor.
    glScissor(x0, size.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
  };
  std::vector<Placed> segment;
  auto flushSegment = [&] {
    OrderForBatching(segment);
    for (const Placed& p : segment) Add(*p.item);
    segment.clear();
    calls += Flush(pixels);
  };
  applyClip(clip);
  for (const DrawItem2D& item : list.items) {
    if (item.clip != clip) {
      // Items gathered so far belong to the old clip and must be drawn before the scissor moves.
      flushSegment();
      clip = item.clip;
      applyClip(clip);
    }
    // What lies wholly outside would draw nothing.
    if (within != nullptr && !Overlap(Bounds(item), *within)) continue;
    segment.push_back({&item, glm::vec4(0.0f), 0});
  }
  flushSegment();
  // Only the scissor is reset; depth testing and culling stay off and blending stays on for
  // whatever draws next.
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace engine
