/*
 * Supplies the parts that the panels and level widgets are put together from: the panel shell,
 * captions, buttons, sliders and icons drawn from simple shapes. MakePanel nests a backdrop, a
 * safe area, a card and a ribbon, and returns the root for the panel's behaviour and the card for
 * its widgets. CardButton and LabeledSlider then place widgets on that card. The icons are stacks
 * of pieces in which a later piece covers an earlier one, and all their measures are fractions of
 * the requested size.
 */
#include "game/content/ui/PanelKit.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/SafeArea.h"
#include "game/content/ui/WidgetContent.h"
#include "game/ui/UIGamePlay.h"

namespace game::content {

using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;

// The result of GetBehaviour is used unchecked, so the object must already have a RectLayout. A
// plain CreateObject result needs one added first.
engine::RectLayout& Layout(SceneObject& object) {
  return *object.GetBehaviour<engine::RectLayout>();
}

// Switching raycastTarget off lets a tap on a decoration reach the button it lies on.
Image& Decor(SceneObject& parent, std::string name, const Sprite& sprite, glm::vec2 size,
             glm::vec4 color) {
  Image& image = engine::CreateImage(parent, std::move(name), sprite, size, color);
  image.raycastTarget = false;
  return image;
}

engine::Text& Caption(SceneObject& parent, std::string name, std::string text, float size,
                      glm::vec2 box) {
  engine::Text& label = engine::CreateText(parent, std::move(name), std::move(text), size, box);
  label.effect = engine::TextEffect::Outline;
  label.effectColor = Rgba8(24, 30, 72, 235);
  // The outline grows with the type: at size 60 it is offset by 3.6 units.
  label.effectDistance = {0.0f, -size * 0.06f};
  return label;
}

// The caller adds its behaviour to `root` and its widgets to `card`, both returned by address.
Panel MakePanel(engine::World& world, std::string name, std::string title, glm::vec4 ribbon,
                glm::vec2 cardSize) {
  SceneObject& root = world.CreateObject(std::move(name));
  root.AddBehaviour<engine::RectLayout>().Stretch();
  // This image keeps its raycastTarget, unlike a Decor image, so taps beside the card land on the
  // backdrop and not on the screen behind it.
  root.AddBehaviour<Image>().color = Rgba8(8, 10, 30, 160);

  // The backdrop covers the whole screen; the card keeps clear of a notch.
  SceneObject& safe = engine::CreateUiObject(root, "SafeArea");
  Layout(safe).Stretch();
  safe.AddBehaviour<engine::SafeArea>();
  // The card carries the name constant from UIGamePlay, so code there can find it by name; do not
  // replace it with a literal.
  Image& card = engine::CreatePanel(safe, UIGamePlay::kCardName, cardSize);
  card.color.a = 1.0f;  // nothing of the screen behind shows through the card
  // A little below the centre, so the tallest card's ribbon clears the level caption.
  Layout(card.gameObject()).Place({0.5f, 0.5f}, cardSize, {0.0f, -40.0f});
  // Only the card and what it holds pop in; the backdrop takes no part.
  AddPopIn(card.gameObject(), 0.0f, 0.35f);

  Image& banner = Decor(card.gameObject(), "Ribbon", Sprite::Raised(60.0f, 14.0f, 12.0f),
                        {680.0f, 160.0f}, ribbon);
  // Centred on the card's top edge, so 80 of its 160 units hang over the card. Content has to
  // start below that.
  Layout(banner.gameObject()).Place({0.5f, 1.0f}, {680.0f, 160.0f}, {0.0f, 0.0f});
  engine::Text& caption =
      Caption(banner.gameObject(), "Title", std::move(title), 70.0f, {620.0f, 130.0f});
  caption.shrinkToFit = true;
  Layout(caption.gameObject()).Place({0.5f, 0.5f}, {620.0f, 130.0f}, {0.0f, 6.0f});
  return {&root, &card.gameObject()};
}

// `y` is the gap between the card's bottom and the button's bottom edge; half the height is added
// because Place works with the centre. With y = 230 and a height of 140 the centre is at 300 and
// the top at 370.
engine::Button& CardButton(SceneObject& card, std::string name, std::string label, glm::vec2 size,
                           float y, glm::vec4 color) {
  engine::Button& button = BuildGameButton(card, std::move(name), std::move(label), size, color);
  Layout(button.gameObject()).Place({0.5f, 0.0f}, size, {0.0f, y + size.y * 0.5f});
  return button;
}

engine::Button& CloseButton(SceneObject& card, std::string name) {
  const glm::vec2 size{130.0f, 130.0f};
  engine::Button& button = BuildGameButton(card, std::move(name), "", size, kCloseColor);
  // A corner radius of 65 on a 130-unit square makes the button round.
  button.GetBehaviour<Image>()->sprite = Sprite::Raised(65.0f, 10.0f, 10.0f);
  // Half outside the card's corner, as close buttons on mobile cards sit.
  Layout(button.gameObject()).Place({1.0f, 1.0f}, size, {-30.0f, -10.0f});
  // Two equal bars turned 45 degrees either way form the X.
  for (float turn : {45.0f, -45.0f}) {
    Image& bar = Decor(button.gameObject(), "Cross", Sprite::Rounded(9.0f), {84.0f, 22.0f});
    bar.transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
    Layout(bar.gameObject()).Place({0.5f, 0.5f}, {84.0f, 22.0f}, {0.0f, 4.0f});
  }
  return button;
}

// `y` runs from the card's top down to the label, and the slider follows 100 units lower. Object
// names come from the label ("TxtMUSIC", "SliderMUSIC"), so labels on one card should differ. The
// label is copied into Caption, not moved, because the slider's name needs it again.
engine::Slider& LabeledSlider(SceneObject& card, std::string label, float y) {
  engine::Text& text = Caption(card, "Txt" + label, label, 60.0f, {680.0f, 80.0f});
  text.align = engine::TextAlign::Left;
  Layout(text.gameObject()).Place({0.5f, 1.0f}, {680.0f, 80.0f}, {0.0f, -y});
  engine::Slider& slider = engine::CreateSlider(card, "Slider" + label, {680.0f, 100.0f}, 0.0f);
  Layout(slider.gameObject()).Place({0.5f, 1.0f}, {680.0f, 100.0f}, {0.0f, -y - 100.0f});
  return slider;
}

namespace {

SceneObject& IconRoot(SceneObject& parent, const char* name, float size) {
  SceneObject& icon = engine::CreateUiObject(parent, name, {size, size});
  return icon;
}

// `at` is the offset from the icon's centre, with y upwards, and `turn` is in degrees.
Image& Piece(SceneObject& icon, const Sprite& sprite, glm::vec2 size, glm::vec2 at, float turn,
             glm::vec4 color) {
  Image& piece = Decor(icon, "Piece", sprite, size, color);
  Layout(piece.gameObject()).Place({0.5f, 0.5f}, size, at);
  piece.transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
  return piece;
}

}  // namespace

// The sword is laid out standing up, and the inner object is then turned so the tip leans to the
// upper right. The icon root stays unturned, so callers can place it like any other. From the top
// come blade (0.48 to -0.18 of the size), guard, grip and pommel, each overlapping the one before
// so that no gap shows.
SceneObject& SwordIcon(SceneObject& parent, float size) {
  SceneObject& icon = IconRoot(parent, "Sword", size);
  SceneObject& upright = engine::CreateUiObject(icon, "Upright", {size, size});
  upright.transform().SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
  const float s = size;
  Piece(upright, Sprite::Rounded(s * 0.07f), {s * 0.17f, s * 0.66f}, {0.0f, s * 0.15f}, 0.0f,
        Rgba8(226, 234, 246));
  Piece(upright, Sprite::Rounded(s * 0.05f), {s * 0.5f, s * 0.11f}, {0.0f, -s * 0.2f}, 0.0f,
        Rgba8(255, 196, 48));
  Piece(upright, Sprite::Rounded(s * 0.04f), {s * 0.1f, s * 0.2f}, {0.0f, -s * 0.34f}, 0.0f,
        Rgba8(130, 78, 40));
  Piece(upright, Sprite::Circle(), {s * 0.14f, s * 0.14f}, {0.0f, -s * 0.45f}, 0.0f,
        Rgba8(255, 196, 48));
  return icon;
}

// A square standing on its corner gives the lower tip, and two circles give the lobes. All three
// share one red, so their seams vanish. Half the square's diagonal is 0.396, which puts the tip at
// about -0.5, the icon's lower edge.
SceneObject& HeartIcon(SceneObject& parent, float size) {
  SceneObject& icon = IconRoot(parent, "Heart", size);
  const float s = size;
  const glm::vec4 red = Rgba8(240, 64, 86);
  Piece(icon, Sprite::Rounded(s * 0.06f), {s * 0.56f, s * 0.56f}, {0.0f, -s * 0.1f}, 45.0f, red);
  Piece(icon, Sprite::Circle(), {s * 0.5f, s * 0.5f}, {-s * 0.2f, s * 0.1f}, 0.0f, red);
  Piece(icon, Sprite::Circle(), {s * 0.5f, s * 0.5f}, {s * 0.2f, s * 0.1f}, 0.0f, red);
  // The pale highlight comes last so that it lies on the left lobe.
  Piece(icon, Sprite::Circle(), {s * 0.14f, s * 0.14f}, {-s * 0.24f, s * 0.17f}, 0.0f,
        Rgba8(255, 180, 190));
  return icon;
}

// The turned square's diagonal is 0.51 * 1.414 = 0.72, the same as the upper plate's width, so the
// sides run on into the point. Changing one of the two sizes means changing the other.
SceneObject& ShieldIcon(SceneObject& parent, float size) {
  SceneObject& icon = IconRoot(parent, "Shield", size);
  const float s = size;
  const glm::vec4 blue = Rgba8(72, 140, 250);
  Piece(icon, Sprite::Rounded(s * 0.12f), {s * 0.72f, s * 0.46f}, {0.0f, s * 0.16f}, 0.0f, blue);
  Piece(icon, Sprite::Rounded(s * 0.08f), {s * 0.51f, s * 0.51f}, {0.0f, -s * 0.08f}, 45.0f, blue);
  Piece(icon, Sprite::Star(), {s * 0.36f, s * 0.36f}, {0.0f, s * 0.06f}, 0.0f, Rgba8(255, 220, 90))
      .preserveAspect = true;
  return icon;
}

// A white plate with a green arrow on it. The sprite points up, so the turn of -90 makes it point
// right, and preserveAspect keeps its shape within the box.
SceneObject& PlayIcon(SceneObject& parent, float size) {
  SceneObject& icon = IconRoot(parent, "Play", size);
  const float s = size;
  Piece(icon, Sprite::Rounded(s * 0.2f), {s, s * 0.76f}, {0.0f, 0.0f}, 0.0f, glm::vec4(1.0f));
  Piece(icon, Sprite::Arrow(), {s * 0.42f, s * 0.5f}, {s * 0.04f, 0.0f}, -90.0f, Rgba8(76, 196, 70))
      .preserveAspect = true;
  return icon;
}

}  // namespace game::content
