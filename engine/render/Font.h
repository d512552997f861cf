#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TextAlign { Left, Center, Right };

// One glyph placed by Font::Layout: a rectangle in pixels (origin at the text block's top-left,
// y down) and its atlas rectangle.
struct GlyphQuad {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec4 uv;  // u0, v0, u1, v1
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  glm::vec2 size{0.0f};  // width of the widest line, height of all lines
  int lines = 0;
};

// A TrueType font baked once into a signed-distance atlas (one channel), so text is crisp at
// every size. Shared by screen text and world text.
class Font {
 public:
  struct Glyph {
    glm::vec4 uv;      // atlas rectangle
    glm::vec2 offset;  // top-left of the bitmap relative to the pen on the baseline, bake pixels
    glm::vec2 size;    // bitmap size, bake pixels
    float advance;     // bake pixels
  };

  // The asset tree's font. A missing font file logs once and leaves an empty font that lays out
  // nothing.
  static Font& Default();
  static constexpr const char* kDefaultFontAsset = "fonts/DejaVuSans-Bold.ttf";

  // Takes the atlas baked beside the font (BakedPath) when there is one of this bake size, and
  // bakes from the TrueType file otherwise.
  bool Load(const std::string& path, float bakePixels = 48.0f);
  // Writes the loaded atlas and metrics for Load to take instead of baking; false on failure.
  bool WriteBaked(const std::string& file) const;
  static std::string BakedPath(const std::string& fontPath);
  bool loaded() const { return loaded_; }

  // `pixelSize` is the em height to draw at. `maxWidth` > 0 wraps at spaces.
  TextLayoutResult Layout(std::string_view utf8, float pixelSize, TextAlign align = TextAlign::Left,
                          float maxWidth = 0.0f, float lineSpacing = 1.0f) const;
  glm::vec2 Measure(std::string_view utf8, float pixelSize) const;

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  float bakePixels() const { return bakePixels_; }
  // Distance units per pixel at bake size, for the shader's edge width.
  float distanceScale() const { return distanceScale_; }
  const Glyph* Find(uint32_t codepoint) const;

 private:
  bool loaded_ = false;
  float bakePixels_ = 48.0f;
  float ascent_ = 0.0f;   // bake pixels
  float descent_ = 0.0f;  // bake pixels (negative)
  float lineGap_ = 0.0f;
  float distanceScale_ = 1.0f;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  bool LoadBaked(const std::vector<unsigned char>& bytes, float bakePixels);
};

}  // namespace engine
