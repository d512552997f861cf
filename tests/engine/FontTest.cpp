#include <gtest/gtest.h>

#include "engine/render/Font.h"

using namespace engine;

TEST(FontTest, DefaultFontLaysOutAndWraps) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.loaded());
  const glm::vec2 one = font.Measure("TAP TO START", 40.0f);
  const glm::vec2 two = font.Measure("TAP TO START", 80.0f);
  EXPECT_GT(one.x, 100.0f);
  EXPECT_NEAR(two.x, one.x * 2.0f, 1.0f);
  const TextLayoutResult wrapped =
      font.Layout("TAP TO START", 40.0f, TextAlign::Center, one.x * 0.6f);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_EQ(font.Layout("a\nb\nc", 20.0f).lines, 3);
  EXPECT_EQ(font.Layout("", 20.0f).glyphs.size(), 0u);
}
