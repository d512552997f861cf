#include "game/content/DemoHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/content/DemoScene.h"

namespace game {

namespace {

using engine::DrawItem2D;
using engine::Shape2D;

// Layout in 1080 x 1920 reference pixels, scaled to fit the screen.
float Scale(const glm::vec2& screen) {
  return std::min(screen.x / 1080.0f, screen.y / 1920.0f);
}

glm::vec4 Rgb(int hex, float alpha = 1.0f) {
  return glm::vec4(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                   (hex & 0xFF) / 255.0f, alpha);
}

}  // namespace

glm::vec4 DemoScene::PanelRect(const glm::vec2& screen) {
  const float s = Scale(screen);
  const glm::vec2 size(920.0f * s, 560.0f * s);
  return glm::vec4((screen.x - size.x) * 0.5f, screen.y - size.y - 70.0f * s, size);
}

glm::vec4 DemoScene::PlayButtonRect(const glm::vec2& screen) {
  const float s = Scale(screen);
  const glm::vec4 panel = PanelRect(screen);
  return glm::vec4(panel.x + 50.0f * s, panel.y + 360.0f * s, 400.0f * s, 150.0f * s);
}

glm::vec4 DemoScene::ProgressBarRect(const glm::vec2& screen) {
  const float s = Scale(screen);
  const glm::vec2 size(620.0f * s, 46.0f * s);
  return glm::vec4((screen.x - size.x) * 0.5f, 215.0f * s, size);
}

DrawItem2D DemoHud::Quad(const glm::vec4& rect, Shape2D shape, const glm::vec4& color) {
  DrawItem2D item;
  item.corners[0] = glm::vec2(rect.x, rect.y);
  item.corners[1] = glm::vec2(rect.x + rect.z, rect.y);
  item.corners[2] = glm::vec2(rect.x + rect.z, rect.y + rect.w);
  item.corners[3] = glm::vec2(rect.x, rect.y + rect.w);
  item.sizePx = glm::vec2(rect.z, rect.w);
  item.shape = shape;
  item.color = color;
  return item;
}

void DemoHud::Text(engine::DrawList2D& list, std::string_view text, glm::vec2 at, float size,
                   const glm::vec4& color, engine::TextAlign align, float outline) const {
  const engine::TextLayoutResult layout = engine::Font::Default().Layout(text, size, align);
  glm::vec2 origin = at - glm::vec2(0.0f, layout.size.y * 0.5f);
  if (align == engine::TextAlign::Center) origin.x -= layout.size.x * 0.5f;
  if (align == engine::TextAlign::Right) origin.x -= layout.size.x;
  for (const engine::GlyphQuad& g : layout.glyphs) {
    DrawItem2D item = Quad(glm::vec4(origin + g.min, g.max - g.min), Shape2D::Glyph, color);
    item.uv = g.uv;
    item.params.x = outline;
    item.color2 = glm::vec4(0.1f, 0.12f, 0.2f, 0.9f);
    list.Add(item);
  }
}

void DemoHud::LateUpdate() {
  auto& overlay = world().GetSystem<engine::Overlay2D>();
  engine::DrawList2D& list = overlay.list;
  const glm::vec2 screen = overlay.screenSize;
  const float s = Scale(screen);
  const auto center = engine::TextAlign::Center;
  const auto left = engine::TextAlign::Left;

  // Top shade so the bar reads over the sky.
  DrawItem2D shade = Quad(glm::vec4(0.0f, 0.0f, screen.x, 300.0f * s), Shape2D::Gradient,
                          glm::vec4(0.05f, 0.1f, 0.25f, 0.35f));
  shade.color2 = glm::vec4(0.05f, 0.1f, 0.25f, 0.0f);
  list.Add(shade);

  // Coins, top left.
  DrawItem2D pill = Quad(glm::vec4(70.0f * s, 60.0f * s, 330.0f * s, 88.0f * s),
                         Shape2D::RoundedRect, glm::vec4(0.08f, 0.1f, 0.2f, 0.55f));
  pill.params.x = 44.0f * s;
  list.Add(pill);
  list.Add(Quad(glm::vec4(40.0f * s, 48.0f * s, 112.0f * s, 112.0f * s), Shape2D::Coin,
                glm::vec4(1.0f)));
  Text(list, std::to_string(coins), glm::vec2(175.0f * s, 104.0f * s), 58.0f * s, glm::vec4(1.0f),
       left, 0.12f);

  // Pause button, top right.
  const glm::vec4 pause(screen.x - 160.0f * s, 50.0f * s, 110.0f * s, 110.0f * s);
  DrawItem2D pauseButton = Quad(pause, Shape2D::RoundedRect, Rgb(0x4FA3FF));
  pauseButton.params = glm::vec4(30.0f * s, 0.0f, 9.0f * s, 12.0f * s);
  pauseButton.color2 = glm::vec4(0.8f, 0.8f, 0.9f, 1.0f);
  list.Add(pauseButton);
  for (float x : {36.0f, 62.0f}) {
    DrawItem2D bar = Quad(glm::vec4(pause.x + x * s, pause.y + 28.0f * s, 14.0f * s, 46.0f * s),
                          Shape2D::RoundedRect, glm::vec4(1.0f));
    bar.params.x = 5.0f * s;
    list.Add(bar);
  }

  // Level and its progress, top centre.
  Text(list, "LEVEL 3", glm::vec2(screen.x * 0.5f, 118.0f * s), 76.0f * s, glm::vec4(1.0f), center,
       0.16f);
  const glm::vec4 bar = DemoScene::ProgressBarRect(screen);
  DrawItem2D track = Quad(bar, Shape2D::RoundedRect, glm::vec4(0.08f, 0.1f, 0.2f, 0.55f));
  track.params = glm::vec4(bar.w * 0.5f, 0.0f, 0.0f, 0.0f);
  list.Add(track);
  const glm::vec4 inner(bar.x + 6.0f * s, bar.y + 6.0f * s, bar.z - 12.0f * s, bar.w - 12.0f * s);
  DrawItem2D fill = Quad(inner, Shape2D::RoundedRect, Rgb(0xFF5A6E));
  fill.params.x = inner.w * 0.5f;
  fill.color2 = glm::vec4(0.78f, 0.7f, 0.75f, 1.0f);
  fill.fill = engine::Fill2D::Horizontal;
  fill.fillAmount = progress;
  list.Add(fill);
  for (int i = 0; i < 3; ++i) {
    const float x = bar.x + bar.z * (0.33f + 0.33f * i) - 30.0f * s;
    list.Add(Quad(glm::vec4(x, bar.y - 10.0f * s, 64.0f * s, 64.0f * s), Shape2D::Star,
                  i < 2 ? Rgb(0xFFD23F) : glm::vec4(0.55f, 0.58f, 0.68f, 1.0f)));
  }

  // The bottom panel.
  const glm::vec4 panel = DemoScene::PanelRect(screen);
  DrawItem2D card = Quad(panel, Shape2D::RoundedRect, glm::vec4(1.0f));
  card.params = glm::vec4(56.0f * s, 0.0f, 0.0f, 40.0f * s);
  card.color2 = glm::vec4(0.9f, 0.93f, 0.98f, 1.0f);
  list.Add(card);
  DrawItem2D ribbon = Quad(
      glm::vec4(panel.x + panel.z * 0.5f - 300.0f * s, panel.y - 44.0f * s, 600.0f * s, 104.0f * s),
      Shape2D::RoundedRect, Rgb(0x7B4DDB));
  ribbon.params = glm::vec4(52.0f * s, 0.0f, 10.0f * s, 14.0f * s);
  ribbon.color2 = glm::vec4(0.85f, 0.8f, 0.95f, 1.0f);
  list.Add(ribbon);
  Text(list, "READY TO RUN?", glm::vec2(panel.x + panel.z * 0.5f, panel.y + 2.0f * s), 56.0f * s,
       glm::vec4(1.0f), center, 0.12f);

  // Music slider.
  Text(list, "Music", glm::vec2(panel.x + 70.0f * s, panel.y + 190.0f * s), 50.0f * s,
       Rgb(0x38405A), left);
  const glm::vec4 slider(panel.x + 290.0f * s, panel.y + 172.0f * s, 560.0f * s, 36.0f * s);
  DrawItem2D groove = Quad(slider, Shape2D::RoundedRect, Rgb(0xDDE3EE));
  groove.params.x = slider.w * 0.5f;
  list.Add(groove);
  DrawItem2D level = groove;
  level.color = Rgb(0x4FA3FF);
  level.fill = engine::Fill2D::Horizontal;
  level.fillAmount = sliderValue;
  list.Add(level);
  const float knobX = slider.x + slider.z * sliderValue;
  DrawItem2D knob = Quad(
      glm::vec4(knobX - 38.0f * s, slider.y + slider.w * 0.5f - 38.0f * s, 76.0f * s, 76.0f * s),
      Shape2D::RoundedRect, glm::vec4(1.0f));
  knob.params = glm::vec4(38.0f * s, 3.0f * s, 0.0f, 12.0f * s);
  knob.color2 = glm::vec4(0.88f, 0.9f, 0.95f, 1.0f);
  list.Add(knob);

  // Sound toggle: a ring with a filled dot.
  const glm::vec4 toggle(panel.x + 70.0f * s, panel.y + 250.0f * s, 70.0f * s, 70.0f * s);
  DrawItem2D ring = Quad(toggle, Shape2D::Ring, Rgb(0x4FA3FF));
  ring.params.x = 0.22f;
  list.Add(ring);
  list.Add(Quad(glm::vec4(toggle.x + 19.0f * s, toggle.y + 19.0f * s, 32.0f * s, 32.0f * s),
                Shape2D::Circle, Rgb(0x4FA3FF)));
  Text(list, "Vibration", glm::vec2(toggle.x + 100.0f * s, toggle.y + 36.0f * s), 44.0f * s,
       Rgb(0x38405A), left);

  // Two buttons.
  const glm::vec4 play = DemoScene::PlayButtonRect(screen);
  DrawItem2D playButton = Quad(play, Shape2D::RoundedRect, Rgb(0x45D164));
  playButton.params = glm::vec4(40.0f * s, 0.0f, 14.0f * s, 16.0f * s);
  playButton.color2 = glm::vec4(0.82f, 0.9f, 0.82f, 1.0f);
  list.Add(playButton);
  Text(list, "PLAY", glm::vec2(play.x + play.z * 0.5f, play.y + play.w * 0.45f), 66.0f * s,
       glm::vec4(1.0f), center, 0.14f);
  const glm::vec4 shop(play.x + play.z + 20.0f * s, play.y, play.z, play.w);
  DrawItem2D shopButton = playButton;
  shopButton = Quad(shop, Shape2D::RoundedRect, Rgb(0xFFA629));
  shopButton.params = playButton.params;
  shopButton.color2 = glm::vec4(0.9f, 0.82f, 0.75f, 1.0f);
  list.Add(shopButton);
  list.Add(Quad(glm::vec4(shop.x + 40.0f * s, shop.y + 32.0f * s, 76.0f * s, 76.0f * s),
                Shape2D::Coin, glm::vec4(1.0f)));
  Text(list, "SHOP", glm::vec2(shop.x + shop.z * 0.58f, shop.y + shop.w * 0.45f), 66.0f * s,
       glm::vec4(1.0f), center, 0.14f);

  // A tutorial hand nudging the play button, with an arrow above the hero.
  const float nudge = std::sin(static_cast<float>(engine::Time::unscaledTime) * 6.0f) * 10.0f * s;
  DrawItem2D hand = Quad(glm::vec4(play.x + play.z * 0.62f + nudge, play.y + play.w * 0.5f + nudge,
                                   130.0f * s, 130.0f * s),
                         Shape2D::Hand, glm::vec4(1.0f, 0.92f, 0.85f, 1.0f));
  hand.color2 = glm::vec4(0.2f, 0.15f, 0.15f, 1.0f);
  list.Add(hand);
  DrawItem2D arrow = Quad(
      glm::vec4(screen.x * 0.22f - 40.0f * s, panel.y - 420.0f * s + nudge, 80.0f * s, 100.0f * s),
      Shape2D::Arrow, Rgb(0xFFE14D, 0.95f));
  list.Add(arrow);
}

}  // namespace game
