/*
 * Checks text layout, the reuse of a baked glyph atlas and the refusal of damaged font files. The
 * bake test loads one font copy several times, with the file at its baked path absent, whole,
 * truncated or of another size, and uses the captured error count to tell reuse from fallback. The
 * damage test writes broken variants of a real font and expects each load to fail.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "common/TempFolder.h"

using namespace engine;

TEST(FontTest, DefaultFontLaysOutAndWraps) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.loaded());
  const glm::vec2 one = font.Measure("TAP TO START", 40.0f);
  const glm::vec2 two = font.Measure("TAP TO START", 80.0f);
  EXPECT_GT(one.x, 100.0f);
  EXPECT_NEAR(two.x, one.x * 2.0f, 1.0f);
  // At 0.6 of the one-line width the text cannot fit on a single line, but two are enough.
  const TextLayoutResult wrapped =
      font.Layout("TAP TO START", 40.0f, TextAlign::Center, one.x * 0.6f);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_EQ(font.Layout("a\nb\nc", 20.0f).lines, 3);
  EXPECT_EQ(font.Layout("", 20.0f).glyphs.size(), 0u);
}

// The atlas baked at build time stands in for baking at start: the same glyphs, the same pixels.
// One that does not fit (truncated, another bake size) is set aside for a fresh bake.
TEST(FontTest, BakedAtlasMatchesAFreshBakeAndBadOnesFallBack) {
  const testing_support::TempFolder folder("font_bake_test");
  const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  const std::string copy = (folder / "Game.ttf").string();
  std::filesystem::copy_file(ttf, copy, std::filesystem::copy_options::overwrite_existing);
  // With no baked file beside the copy, the first load has to bake for itself.
  std::filesystem::remove(Font::BakedPath(copy));

  Font fresh;
  ASSERT_TRUE(fresh.Load(copy));
  ASSERT_TRUE(fresh.WriteBaked(Font::BakedPath(copy)));
  Font baked;
  LogCapture log;
  ASSERT_TRUE(baked.Load(copy));
  // No error here shows the baked file was accepted; equal pixels alone would also come from a
  // silent fresh bake.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(baked.atlas(), fresh.atlas());
  const TextLayoutResult a = fresh.Layout("GOLD x3 \xE2\x98\x85", 40.0f);
  const TextLayoutResult b = baked.Layout("GOLD x3 \xE2\x98\x85", 40.0f);
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (size_t i = 0; i < a.glyphs.size(); ++i) {
    EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min);
    EXPECT_EQ(a.glyphs[i].uv, b.glyphs[i].uv);
  }

  const auto size = std::filesystem::file_size(Font::BakedPath(copy));
  std::filesystem::resize_file(Font::BakedPath(copy), size - 1);
  Font truncated;
  EXPECT_TRUE(truncated.Load(copy));
  EXPECT_EQ(truncated.atlas(), fresh.atlas());
  Font otherSize;
  EXPECT_TRUE(otherSize.Load(copy, 32.0f));
  EXPECT_NE(otherSize.atlas().size(), fresh.atlas().size());
  // The capture has been open since before the good load, so the two errors are one for the
  // truncated file and one for the other size.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A cut or damaged font is refused before the TrueType reader would read past its end.
TEST(FontTest, ADamagedFontIsRefusedBeforeItIsRead) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("font_damage_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A font that could not be opened reads as empty and stops here, before byte 20 is written.
  ASSERT_GT(whole.size(), 1000u);
  std::string directory = whole;  // the first table's offset pointed far past the end
  // A 12-byte header comes before the table records, and a record's offset starts 8 bytes in, high
  // byte first, so this makes it at least 0x7f000000.
  directory[12 + 8] = '\x7f';
  const std::string cuts[] = {whole.substr(0, 8), whole.substr(0, 200),
                              whole.substr(0, whole.size() / 2),
                              whole.substr(0, whole.size() - 4096), directory};
  int n = 0;
  for (const std::string& bytes : cuts) {
    const std::string path = (folder / ("cut" + std::to_string(n++) + ".ttf")).string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load.
    std::ofstream(path, std::ios::binary) << bytes;
    LogCapture log;
    Font font;
    EXPECT_FALSE(font.Load(path)) << bytes.size();
    EXPECT_TRUE(log.Contains("is damaged")) << bytes.size();
  }
  std::filesystem::remove_all(folder);
}
