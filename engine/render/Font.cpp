/*
 * Turns a TrueType font into a single-channel atlas of glyph distances and lays out text as quads
 * that point into it. Load prefers a baked atlas beside the font and otherwise checks the font,
 * renders each glyph and packs the results; WriteBaked saves that state in the layout LoadBaked
 * reads. Metrics are kept in pixels at the bake size, so Layout scales them by the requested size
 * over the bake size. Until a load succeeds, Layout returns an empty result.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"

namespace engine {
namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// Printable ASCII plus the few symbols the game's texts use.
std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);
  for (uint32_t c :
       {0xB0u, 0xD7u, 0x2014u, 0x2026u, 0x2605u, 0x2192u, 0x2190u, 0x2191u, 0x2193u}) {
    codes.push_back(c);
  }
  return codes;
}

// Decodes one UTF-8 code point; bad bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  // The cast matters where char is signed: a byte such as 0xE2 would otherwise be negative and
  // match none of the patterns below.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  int extra = b0 < 0x80           ? 0
              : (b0 >> 5) == 0x6  ? 1
              : (b0 >> 4) == 0xE  ? 2
              : (b0 >> 3) == 0x1E ? 3
                                  : -1;
  // A sequence cut off by the end of the text fails here before its missing bytes are read. Only
  // one byte is skipped, so decoding resumes at the very next one and the caller's loop still
  // moves forward.
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  // The lead byte keeps its low bits and each following byte adds six. For E2 80 94, extra is 2
  // and the mask is 0x0F: 2, then 0x80, then 0x2014.
  uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// The TrueType reader trusts the offsets inside a font, so a cut or damaged file would send it
// past the end of the buffer. Checked first: the table directory, the tables it needs, and the
// glyph locations and metrics it indexes with. Returns what is wrong, or nothing.
std::string TrueTypeProblem(const std::vector<unsigned char>& data) {
  const size_t size = data.size();
  // Neither reader checks bounds itself, so each use has to come after a length check that covers
  // the bytes it reads.
  const auto u16 = [&](size_t at) -> uint32_t { return (data[at] << 8) | data[at + 1]; };
  const auto u32 = [&](size_t at) -> uint32_t {
    return (static_cast<uint32_t>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) |
           data[at + 3];
  };
  if (size < 12) return "too short for a font";
  const uint32_t version = u32(0);
  if (version != 0x00010000 && version != 0x74727565 /* true */) return "not a TrueType font";
  const uint32_t tables = u16(4);
  // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
  // 172 bytes here.
  if (12 + 16 * static_cast<size_t>(tables) > size) return "its table directory is cut short";
  struct Table {
    size_t offset = 0, length = 0;
    bool found = false;
  };
  // The order is fixed: the indices into found used below (0 for cmap up to 6 for maxp) follow it.
  const char* const needed[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
  Table found[7];
  for (uint32_t t = 0; t < tables; ++t) {
    const size_t record = 12 + 16 * static_cast<size_t>(t);
    const size_t offset = u32(record + 8), length = u32(record + 12);
    // The offset is tested first so that size - offset cannot wrap around; adding offset and
    // length instead could overflow where size_t has 32 bits.
    if (offset > size || length > size - offset) {
      return "table " + std::string(reinterpret_cast<const char*>(&data[record]), 4) +
             " runs past the end of the file";
    }
    for (size_t n = 0; n < 7; ++n) {
      if (std::memcmp(&data[record], needed[n], 4) == 0) found[n] = {offset, length, true};
    }
  }
  for (size_t n = 0; n < 7; ++n) {
    if (!found[n].found) return std::string("table ") + needed[n] + " is missing";
  }
  const Table& head = found[1];
  const Table& hhea = found[2];
  const Table& hmtx = found[3];
  const Table& loca = found[4];
  const Table& glyf = found[5];
  const Table& maxp = found[6];
  // These minimums cover the fixed fields read below: head up to byte 51, hhea up to byte 35, maxp
  // up to byte 5 and the first four bytes of cmap.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || found[0].length < 4) {
    return "a table is too short";
  }
  const uint32_t glyphs = u16(maxp.offset + 4);
  const bool longOffsets = u16(head.offset + 50) != 0;
  const size_t entry = longOffsets ? 4 : 2;
  // The index has one entry more than there are glyphs, because a glyph ends where the next entry
  // begins. The loop below therefore runs up to and including glyphs.
  if (loca.length < entry * (static_cast<size_t>(glyphs) + 1))
    return "its glyph index is cut short";
  for (uint32_t g = 0; g <= glyphs; ++g) {
    const size_t at = loca.offset + entry * g;
    // Short entries store half the byte offset, so a stored 100 means byte 200; long entries store
    // the offset itself.
    const size_t where = longOffsets ? u32(at) : 2 * static_cast<size_t>(u16(at));
    if (where > glyf.length) return "a glyph lies past the end of the file";
  }
  const uint32_t metrics = u16(hhea.offset + 34);
  if (metrics == 0 || hmtx.length < 4 * static_cast<size_t>(metrics)) {
    return "its glyph metrics are cut short";
  }
  // The character map's subtables, which the reader walks to find each glyph.
  const size_t cmap = found[0].offset, cmapEnd = cmap + found[0].length;
  const uint32_t maps = u16(cmap + 2);
  if (4 + 8 * static_cast<size_t>(maps) > found[0].length) return "its character map is cut short";
  for (uint32_t m = 0; m < maps; ++m) {
    const size_t sub = cmap + u32(cmap + 4 + 8 * m + 4);
    if (sub + 4 > cmapEnd) return "its character map is cut short";
    const uint32_t format = u16(sub);
    const size_t length =
        format >= 8 ? (sub + 8 <= cmapEnd ? u32(sub + 4) : cmapEnd) : u16(sub + 2);
    if (length > cmapEnd - sub) return "its character map is cut short";
  }
  return {};
}

}  // namespace

Font& Font::Default() {
  static Font font;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a missing or damaged font is tried and logged once rather than on
    // each call. Callers still get a usable object, just one that lays out no text.
    tried = true;
    if (!font.Load(kDefaultFontAsset)) {
      const std::string why = AssetFiles::Why(kDefaultFontAsset);
      Log::Error("No font at " + AssetFiles::Where(kDefaultFontAsset) +
                 (why.empty() ? std::string() : " (" + why + ")") + "; text will not be drawn");
    }
  }
  return font;
}

namespace {

// WriteBaked puts these bytes first and LoadBaked refuses a file that starts otherwise. Change
// them whenever the layout of the fields changes, or old files would be read wrongly.
constexpr char kBakedMagic[8] = {'L', 'B', 'S', 'D', 'F', '1', 0, 0};

// Reads consecutive values from a byte buffer. Running past the end yields zero and clears ok,
// which is never set again, so a caller can read a whole group of fields and check once
// afterwards.
struct Reader {
  const std::vector<unsigned char>& bytes;
  size_t at = 0;
  bool ok = true;
  template <typename T>
  T Get() {
    T v{};
    if (at + sizeof(T) > bytes.size()) {
      ok = false;
      return v;
    }
    // Copied rather than read through a cast pointer, since a value may start at an address not
    // aligned for its type.
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
  }
};

// Writes the value's bytes as they lie in memory, so the file has the byte order of the machine
// that wrote it. The type passed here must have the same size as the one LoadBaked reads.
template <typename T>
void Put(std::ofstream& out, T v) {
  out.write(reinterpret_cast<const char*>(&v), sizeof(T));
}

}  // namespace

std::string Font::BakedPath(const std::string& fontPath) {
  const size_t dot = fontPath.rfind('.');
  const size_t slash = fontPath.find_last_of('/');
  // A dot counts only after the last slash: "fonts/ui.ttf" becomes "fonts/ui.sdf", while
  // "fonts.v2/ui" has no extension and becomes "fonts.v2/ui.sdf".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? fontPath.substr(0, dot) : fontPath) + ".sdf";
}

bool Font::WriteBaked(const std::string& file) const {
  if (!loaded_) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(kBakedMagic, sizeof kBakedMagic);
  // The order of these fields, and of the nine floats per glyph below, is the file format;
  // LoadBaked has to read them in the same sequence.
  for (float v : {bakePixels_, ascent_, descent_, lineGap_, distanceScale_}) Put(out, v);
  Put(out, static_cast<int32_t>(atlasWidth_));
  Put(out, static_cast<int32_t>(atlasHeight_));
  // Sorted, so the same font gives the same bytes.
  std::vector<uint32_t> codes;
  for (const auto& [code, glyph] : glyphs_) codes.push_back(code);
  std::sort(codes.begin(), codes.end());
  Put(out, static_cast<uint32_t>(codes.size()));
  for (uint32_t code : codes) {
    const Glyph& g = glyphs_.at(code);
    Put(out, code);
    for (float v :
         {g.uv.x, g.uv.y, g.uv.z, g.uv.w, g.offset.x, g.offset.y, g.size.x, g.size.y, g.advance}) {
      Put(out, v);
    }
  }
  out.write(reinterpret_cast<const char*>(atlas_.data()),
            static_cast<std::streamsize>(atlas_.size()));
  // A stream that failed to open or to write keeps its error state through the later writes, so
  // this one test covers them all.
  return static_cast<bool>(out);
}

// Everything is read into locals and checked before a member is touched, so a refused file leaves
// the font as it was and Load can go on to bake.
bool Font::LoadBaked(const std::vector<unsigned char>& bytes, float bakePixels) {
  if (bytes.size() < sizeof kBakedMagic ||
      std::memcmp(bytes.data(), kBakedMagic, sizeof kBakedMagic) != 0) {
    return false;
  }
  Reader r{bytes, sizeof kBakedMagic};
  const float baked = r.Get<float>();
  const float ascent = r.Get<float>(), descent = r.Get<float>(), lineGap = r.Get<float>();
  const float distanceScale = r.Get<float>();
  const int32_t width = r.Get<int32_t>(), height = r.Get<int32_t>();
  const uint32_t count = r.Get<uint32_t>();
  // An atlas baked at another size is refused because its metrics are in pixels of that size. The
  // limits on width, height and count bound the work and memory that a damaged header can ask for.
  if (!r.ok || baked != bakePixels || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      count > 65536) {
    return false;
  }
  std::unordered_map<uint32_t, Glyph> glyphs;
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    const uint32_t code = r.Get<uint32_t>();
    Glyph g;
    // Braced lists evaluate their elements from left to right, which keeps these reads in file
    // order. Passing the same calls as ordinary function arguments would not guarantee that.
    g.uv = {r.Get<float>(), r.Get<float>(), r.Get<float>(), r.Get<float>()};
    g.offset = {r.Get<float>(), r.Get<float>()};
    g.size = {r.Get<float>(), r.Get<float>()};
    g.advance = r.Get<float>();
    glyphs[code] = g;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The pixels must fill the rest of the file exactly; a shorter or longer remainder means the
  // header and the data do not belong together.
  if (!r.ok || bytes.size() - r.at != pixels) return false;
  bakePixels_ = baked;
  ascent_ = ascent;
  descent_ = descent;
  lineGap_ = lineGap;
  distanceScale_ = distanceScale;
  atlasWidth_ = width;
  atlasHeight_ = height;
  atlas_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
  glyphs_ = std::move(glyphs);
  loaded_ = true;
  return true;
}

// Each failure returns before the first member is set, so a failed load keeps whatever font was
// there. A baked file that does not fit is logged and costs only the time to bake again.
bool Font::Load(const std::string& path, float bakePixels) {
  const std::string bakedPath = BakedPath(path);
  if (AssetFiles::Exists(bakedPath)) {
    const std::optional<std::vector<unsigned char>> baked = AssetFiles::ReadBytes(bakedPath);
    if (baked && LoadBaked(*baked, bakePixels)) return true;
    Log::Error("Font atlas " + bakedPath + " does not fit this font; baking from " + path);
  }
  std::optional<std::vector<unsigned char>> bytes = AssetFiles::ReadBytes(path);
  if (!bytes) return false;
  // stbtt_fontinfo keeps a pointer into this buffer rather than a copy, so the buffer has to
  // outlive every stbtt call below.
  const std::vector<unsigned char> fontData = std::move(*bytes);
  if (const std::string problem = TrueTypeProblem(fontData); !problem.empty()) {
    Log::Error("Font file " + path + " is damaged (" + problem + ")");
    return false;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, fontData.data(), 0)) {
    Log::Error("Font file " + path + " could not be read");
    return false;
  }
  bakePixels_ = bakePixels;
  const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = ascent * scale;
  descent_ = descent * scale;
  lineGap_ = lineGap * scale;
  // The stored value is 128 on the outline and drops by 128 / 6, about 21.3, per pixel outward,
  // reaching 0 at the edge of the padding. distanceScale_ is the same slope for samples read as 0
  // to 1, about 0.084 per atlas pixel.
  const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
  distanceScale_ = pixelDistScale / 255.0f;

  struct Bitmap {
    uint32_t code;
    int w, h, xoff, yoff;
    unsigned char* data;
    float advance;
  };
  std::vector<Bitmap> bitmaps;
  for (uint32_t code : BakedCodepoints()) {
    // Index 0 is the font's missing-glyph box. Leaving such characters out lets Find replace them
    // with '?'; the space is kept regardless because its advance is needed.
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(code)) == 0 && code != ' ') continue;
    // The zero sizes matter: for a glyph without an outline, such as the space, stbtt returns null
    // and leaves them unset, and the copy loop then has no rows to copy.
    Bitmap b{code, 0, 0, 0, 0, nullptr, 0.0f};
    b.data = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(code), kPadding, kOnEdge,
                                   pixelDistScale, &b.w, &b.h, &b.xoff, &b.yoff);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(code), &advance, &bearing);
    b.advance = advance * scale;
    bitmaps.push_back(b);
  }

  // Shelf packing, tallest first.
  std::vector<size_t> order(bitmaps.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices leaves bitmaps in place, so place[i] still belongs to bitmaps[i]. With the
  // tallest first, the first glyph on a shelf sets its height and little space is lost above the
  // others.
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
  std::vector<glm::ivec2> place(bitmaps.size());
  // Starting at 1 and adding 1 after each glyph and shelf leaves an empty pixel around every
  // glyph.
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    if (x + bitmaps[i].w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    place[i] = {x, y};
    x += bitmaps[i].w + 1;
    shelf = std::max(shelf, bitmaps[i].h);
  }
  // The height is rounded up to a power of two: with the last shelf at y = 200 and 70 high, 271
  // rows are needed and 512 are made.
  int height = 1;
  while (height < y + shelf + 1) height *= 2;
  atlasWidth_ = kAtlasWidth;
  atlasHeight_ = height;
  // Zero is the value farthest outside a glyph, so unused space reads as empty.
  atlas_.assign(static_cast<size_t>(atlasWidth_ * atlasHeight_), 0);
  glyphs_.clear();
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    for (int row = 0; row < b.h; ++row) {
      std::copy_n(b.data + row * b.w, b.w,
                  atlas_.begin() + (place[i].y + row) * atlasWidth_ + place[i].x);
    }
    Glyph g;
    g.uv = {static_cast<float>(place[i].x) / atlasWidth_,
            static_cast<float>(place[i].y) / atlasHeight_,
            static_cast<float>(place[i].x + b.w) / atlasWidth_,
            static_cast<float>(place[i].y + b.h) / atlasHeight_};
    // The offset runs from the pen position on the baseline to the bitmap's top-left corner, y
    // down, so it is usually negative in y. Offset and size both include the padding.
    g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
    g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    g.advance = b.advance;
    glyphs_[b.code] = g;
    if (b.data != nullptr) stbtt_FreeSDF(b.data, nullptr);
  }
  loaded_ = true;
  return true;
}

// Returns null only when neither the character nor '?' is in the atlas. The pointer leads into
// glyphs_, so it must not be kept across another load.
const Font::Glyph* Font::Find(uint32_t codepoint) const {
  const auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  const auto fallback = glyphs_.find('?');
  return fallback == glyphs_.end() ? nullptr : &fallback->second;
}

TextLayoutResult Font::Layout(std::string_view text, float pixelSize, TextAlign align,
                              float maxWidth, float lineSpacing) const {
  TextLayoutResult result;
  if (!loaded_ || pixelSize <= 0.0f) return result;
  const float s = pixelSize / bakePixels_;
  // descent_ is negative for parts below the baseline, so subtracting it adds to the height: 48,
  // -12 and a gap of 0 at half scale give 30.
  const float lineHeight = (ascent_ - descent_ + lineGap_) * s * lineSpacing;

  // Split into lines (explicit breaks, then wrapping at spaces).
  struct Line {
    std::vector<uint32_t> codes;
    float width = 0.0f;
  };
  std::vector<Line> lines(1);
  auto advanceOf = [&](uint32_t c) {
    const Glyph* g = Find(c);
    return g != nullptr ? g->advance * s : 0.0f;
  };
  size_t i = 0;
  while (i < text.size()) {
    const uint32_t c = NextCodepoint(text, i);
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
      continue;
    }
    Line& line = lines.back();
    line.codes.push_back(c);
    line.width += advanceOf(c);
    // A space never triggers the wrap, so spaces at the end of a line may run past maxWidth. A
    // word with no space before it stays whole and overflows.
    if (maxWidth > 0.0f && line.width > maxWidth && c != ' ') {
      // Move the last word to a new line when there is an earlier space.
      const auto space = std::find(line.codes.rbegin(), line.codes.rend(), uint32_t(' '));
      if (space != line.codes.rend()) {
        // cut is the index just after the space. For "ab cd" it is 3: "cd" moves on and the line
        // shrinks to 2 characters, dropping the space.
        const size_t cut = static_cast<size_t>(line.codes.rend() - space);
        Line next;
        next.codes.assign(line.codes.begin() + static_cast<long>(cut), line.codes.end());
        line.codes.resize(cut - 1);
        line.width = 0.0f;
        for (uint32_t k : line.codes) line.width += advanceOf(k);
        for (uint32_t k : next.codes) next.width += advanceOf(k);
        // This may reallocate lines and leave the reference line dangling, so it has to stay the
        // last step that follows any use of it.
        lines.push_back(std::move(next));
      }
    }
  }

  // The width is that of the widest line, not maxWidth. Empty text still counts as one line, with
  // no width but a full line's height.
  for (const Line& line : lines) result.size.x = std::max(result.size.x, line.width);
  result.lines = static_cast<int>(lines.size());
  result.size.y = lineHeight * static_cast<float>(lines.size());
  float baseline = ascent_ * s;
  for (const Line& line : lines) {
    // Lines are aligned within the widest one: if that is 100 wide, a centred line of 60 starts at
    // 20.
    float pen = align == TextAlign::Left     ? 0.0f
                : align == TextAlign::Center ? (result.size.x - line.width) * 0.5f
                                             : result.size.x - line.width;
    for (uint32_t c : line.codes) {
      const Glyph* g = Find(c);
      // Skipping without moving the pen agrees with advanceOf, which counts such a character as 0
      // wide.
      if (g == nullptr) continue;
      if (c != ' ' && g->size.x > 0.0f) {
        GlyphQuad q;
        q.min = {pen + g->offset.x * s, baseline + g->offset.y * s};
        q.max = q.min + g->size * s;
        q.uv = g->uv;
        result.glyphs.push_back(q);
      }
      pen += g->advance * s;
    }
    baseline += lineHeight;
  }
  return result;
}

// Runs the full layout, quads included, so a caller that also needs the glyphs should call Layout
// once and use its size.
glm::vec2 Font::Measure(std::string_view text, float pixelSize) const {
  return Layout(text, pixelSize).size;
}

}  // namespace engine
