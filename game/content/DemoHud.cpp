/*
 * Builds a fixed screen layout from engine widgets, then feeds three numbers into it each frame.
 * Build creates the canvas with a DemoHud on it; BuildTopBar and BuildPanel add the widgets and
 * store references to the live ones in that behaviour. Widgets are placed in canvas units and
 * restyled after creation, their inner parts being looked up by name. Update copies coins,
 * progress and boost through those references, skipping one that is gone, and sways the hand,
 * while WindowRect finds a widget again by its name.
 */
#include "game/content/DemoHud.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"

namespace game {

namespace {

using engine::Image;
using engine::RectLayout;
using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using engine::Transform;

// WindowRect searches for the canvas by this same name, so Build and the lookup must share it.
constexpr const char* kCanvasName = "Demo Hud";
const glm::vec4 kInk = engine::Rgba8(0x38, 0x40, 0x5A);
const glm::vec4 kShade = glm::vec4(0.08f, 0.1f, 0.2f, 0.55f);
const glm::vec4 kOutline = glm::vec4(0.1f, 0.12f, 0.2f, 0.9f);
const glm::vec4 kBlue = engine::Rgba8(0x4F, 0xA3, 0xFF);

// Splits 0xRRGGBB into bytes: 0xFFD23F gives 255, 210, 63. Alpha is rounded to the nearest byte,
// so 0.95 becomes 242.
glm::vec4 Hex(int rgb, float alpha = 1.0f) {
  return engine::Rgba8((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                       static_cast<int>(alpha * 255.0f + 0.5f));
}

// The result is dereferenced unchecked, so the object must already have a RectLayout.
RectLayout& Layout(SceneObject& object) {
  return *object.GetBehaviour<RectLayout>();
}

// Places `object` with its pivot at an anchor of its parent, offset by `position` (canvas
// units, y up).
void Pin(SceneObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
         glm::vec2 size) {
  RectLayout& r = Layout(object);
  // With both anchors on one point the parent's size drops out, and sizeDelta is the object's full
  // size.
  r.SetAnchors(anchor, anchor);
  r.pivot = pivot;
  r.sizeDelta = size;
  r.SetAnchoredPosition(position);
}

// A rectangle given as x, y, width, height from the parent's top-left corner, y down.
void FromTopLeft(SceneObject& object, glm::vec4 rect) {
  // Layout y points up, so the sign flips: a rectangle at 30, 20 is pinned at 30, -20 from the
  // corner.
  Pin(object, {0.0f, 1.0f}, {0.0f, 1.0f}, {rect.x, -rect.y}, {rect.z, rect.w});
}

// An outline `width` distance-field units thick, whatever the font size.
void Outline(Text& text, float width, glm::vec4 color = kOutline) {
  const engine::Font& font = engine::Font::Default();
  text.effect = engine::TextEffect::Outline;
  text.effectColor = color;
  // Turns field units into baked pixels, then scales those by the font size over the bake size. It
  // reads fontSize, so set the size before calling this; a later change would leave the outline at
  // the old thickness.
  const float units = width / font.distanceScale() * text.fontSize / font.bakePixels();
  text.effectDistance = {0.0f, -units};
}

Text& Label(SceneObject& parent, const char* name, std::string text, float size,
            engine::TextAlign align, glm::vec4 color = glm::vec4(1.0f)) {
  // The 100 by 100 size is only a start: each caller then places the label with Pin, FromTopLeft
  // or Stretch.
  Text& label = engine::CreateText(parent, name, std::move(text), size, {100, 100});
  label.effect = engine::TextEffect::None;
  label.align = align;
  label.color = color;
  return label;
}

Image& Picture(SceneObject& parent, const char* name, const Sprite& sprite, glm::vec4 rect,
               glm::vec4 color = glm::vec4(1.0f)) {
  Image& image = engine::CreateImage(parent, name, sprite, {rect.z, rect.w}, color);
  // Pictures are decoration, some of them on top of buttons, so they must not take the taps meant
  // for what lies below.
  image.raycastTarget = false;
  FromTopLeft(image.gameObject(), rect);
  return image;
}

// A raised button in the game's colours with an outlined label (offset from the middle by
// `labelShift` canvas units).
engine::Button& RaisedButton(SceneObject& parent, const char* name, std::string label,
                             glm::vec4 rect, int rgb, glm::vec4 bottomShade, glm::vec2 labelShift) {
  engine::Button& button = engine::CreateButton(parent, name, std::move(label), {rect.z, rect.w});
  SceneObject& object = button.gameObject();
  FromTopLeft(object, rect);
  Image& face = *object.GetBehaviour<Image>();
  face.sprite = Sprite::Raised(40.0f, 14.0f, 16.0f, bottomShade);
  face.color = Hex(rgb);
  if (Transform* t = object.transform().Find("Label")) {
    Text& text = *t->gameObject().GetBehaviour<Text>();
    text.fontSize = 66.0f;
    text.color = glm::vec4(1.0f);
    Outline(text, 0.14f);
    // Play shifts its label only upwards; Shop also moves it 32 to the right, because a coin
    // covers 40 to 116 of the button's width.
    Layout(t->gameObject()).SetAnchoredPosition(labelShift);
  }
  return button;
}

void BuildTopBar(DemoHud& hud, SceneObject& canvas) {
  // A shade behind the bar so it reads over the sky.
  Image& shade = engine::CreateImage(
      canvas, "Top Shade",
      Sprite::Gradient(glm::vec4(0.05f, 0.1f, 0.25f, 0.35f), glm::vec4(0.05f, 0.1f, 0.25f, 0.0f)),
      {0, 300});
  shade.raycastTarget = false;
  RectLayout& shadeRect = Layout(shade.gameObject());
  // The anchors span the parent's whole width, so a sizeDelta of 0 across means full width, while
  // 300 stays the real height.
  shadeRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  shadeRect.pivot = {0.5f, 1.0f};
  shadeRect.sizeDelta = {0.0f, 300.0f};

  // Coins, top left.
  SceneObject& left = engine::CreateUiObject(canvas, "Coins", {420, 130});
  Pin(left, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f}, {420.0f, 130.0f});
  Picture(left, "Pill", Sprite::Rounded(44.0f), {30, 20, 330, 88}, kShade);
  Image& coin = Picture(left, "Coin", Sprite::Coin(), {0, 8, 112, 112});
  coin.preserveAspect = true;
  // Left empty because the first Update writes the count.
  Text& count = Label(left, "Count", "", 58.0f, engine::TextAlign::Left);
  FromTopLeft(count.gameObject(), {135, 14, 260, 100});
  Outline(count, 0.12f);
  hud.coinLabel = &count;

  // Pause, top right.
  engine::Button& pause = engine::CreateButton(canvas, "Pause", "", {110, 110});
  Pin(pause.gameObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-50.0f, -50.0f}, {110.0f, 110.0f});
  Image& pauseFace = *pause.gameObject().GetBehaviour<Image>();
  pauseFace.sprite = Sprite::Raised(30.0f, 9.0f, 12.0f, glm::vec4(0.8f, 0.8f, 0.9f, 1.0f));
  pauseFace.color = kBlue;
  // Two bars 14 wide at 36 and 62 leave a gap of 12 and cover 36 to 76, about the middle of the
  // 110 wide button.
  for (float x : {36.0f, 62.0f}) {
    Picture(pause.gameObject(), "Bar", Sprite::Rounded(5.0f), {x, 28, 14, 46});
  }

  // A power-up timer under it: a ring that empties clockwise.
  SceneObject& timer = engine::CreateUiObject(canvas, "Boost", {100, 100});
  // The timer's centre is 55 + 50 = 105 from the right edge, the same as the pause button's 50 +
  // 55, so the two line up.
  Pin(timer, {1.0f, 1.0f}, {1.0f, 1.0f}, {-55.0f, -190.0f}, {100.0f, 100.0f});
  Picture(timer, "Back", Sprite::Circle(), {0, 0, 100, 100}, kShade);
  Image& ring = Picture(timer, "Timer", Sprite::Ring(0.2f), {4, 4, 92, 92}, Hex(0xFFD23F));
  // With a radial fill, fillAmount is the share of the circle drawn; Update sets it from boost.
  ring.fillMethod = engine::Fill2D::Radial360;
  hud.boostTimer = &ring;
  Picture(timer, "Icon", Sprite::Arrow(), {32, 26, 36, 46});

  // Level and its progress, top centre.
  Text& level = Label(canvas, "Level", "LEVEL 3", 76.0f, engine::TextAlign::Center);
  Pin(level.gameObject(), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -118.0f}, {600.0f, 110.0f});
  Outline(level, 0.16f);

  Image& fill = engine::CreateFillBar(canvas, "Progress", {620, 46}, Hex(0xFF5A6E));
  // CreateFillBar returns the inner fill, so the track that gets placed and holds the stars is its
  // parent.
  SceneObject& bar = fill.transform().parent()->gameObject();
  Pin(bar, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -215.0f}, {620.0f, 46.0f});
  Image& track = *bar.GetBehaviour<Image>();
  track.sprite = Sprite::Rounded(23.0f);
  track.color = kShade;
  fill.sprite = Sprite::Rounded(17.0f);
  fill.sprite.color2 = glm::vec4(0.78f, 0.7f, 0.75f, 1.0f);
  // An inset of 6 on each side leaves 46 - 12 = 34 of height, which is why the fill's corner
  // radius is 17, and the track's 23.
  Layout(fill.gameObject()).Stretch(6.0f);
  hud.progressFill = &fill;
  for (int i = 0; i < 3; ++i) {
    // Puts the stars near each third of the bar: x is 174.6, 379.2 and 583.8. The first two are
    // gold to suit the starting progress of 0.7; the colours are set once here and do not follow
    // progress.
    const float x = 620.0f * (0.33f + 0.33f * static_cast<float>(i)) - 30.0f;
    Image& star = Picture(bar, "Star", Sprite::Star(), {x, -10, 64, 64},
                          i < 2 ? Hex(0xFFD23F) : glm::vec4(0.55f, 0.58f, 0.68f, 1.0f));
    star.preserveAspect = true;
  }
}

void BuildPanel(DemoHud& hud, SceneObject& canvas) {
  Image& card = engine::CreatePanel(canvas, "Panel", {920, 560});
  SceneObject& panel = card.gameObject();
  Pin(panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {920.0f, 560.0f});
  card.sprite = Sprite::Rounded(56.0f, 40.0f);
  card.sprite.color2 = glm::vec4(0.9f, 0.93f, 0.98f, 1.0f);
  card.color = glm::vec4(1.0f);

  // 160 + 600 + 160 makes the panel's 920, so the ribbon is centred, and a y of -44 lifts it over
  // the panel's top edge.
  Image& ribbon = Picture(panel, "Ribbon",
                          Sprite::Raised(52.0f, 10.0f, 14.0f, glm::vec4(0.85f, 0.8f, 0.95f, 1.0f)),
                          {160, -44, 600, 104}, Hex(0x7B4DDB));
  Text& caption =
      Label(ribbon.gameObject(), "Caption", "READY TO RUN?", 56.0f, engine::TextAlign::Center);
  Layout(caption.gameObject()).Stretch();
  // Applied after Stretch, which sets the whole rectangle; this then raises the text by 6.
  Layout(caption.gameObject()).SetAnchoredPosition({0.0f, 6.0f});
  Outline(caption, 0.12f);

  Text& musicLabel = Label(panel, "Music Label", "Music", 50.0f, engine::TextAlign::Left, kInk);
  FromTopLeft(musicLabel.gameObject(), {70, 140, 220, 100});

  // The slider: a groove, its filled part and a round knob whose centre is the value.
  constexpr float kKnob = 76.0f;
  constexpr float kGroove = 560.0f;
  engine::Slider& slider = engine::CreateSlider(panel, "Music", {kGroove + kKnob, 96}, 0.65f);
  // The slider is wider than its groove by half a knob at each end, so it starts at 252 while the
  // groove starts at 290. Its centre height, 190, is also that of the music label.
  FromTopLeft(slider.gameObject(), {290 - kKnob * 0.5f, 190 - 48, kGroove + kKnob, 96});
  SceneObject& sliderObject = slider.gameObject();
  if (Transform* t = sliderObject.transform().Find("Track")) {
    Image& groove = *t->gameObject().GetBehaviour<Image>();
    groove.sprite = Sprite::Rounded(18.0f);
    groove.color = Hex(0xDDE3EE);
    // The track is stretched to the slider's 636 width, so a sizeDelta of -76 leaves the 560 of
    // the groove.
    Layout(t->gameObject()).sizeDelta = {-kKnob, 36.0f};
    if (Transform* f = t->Find("Fill")) {
      Image& level = *f->gameObject().GetBehaviour<Image>();
      level.sprite = Sprite::Rounded(18.0f);
      level.color = kBlue;
    }
  }
  if (Transform* area = sliderObject.transform().Find("Handle Area")) {
    // The same 76 comes off the knob's travel, which keeps the knob's centre between the groove's
    // ends.
    Layout(area->gameObject()).sizeDelta = {-kKnob, 0.0f};
  }
  if (Transform* knob = sliderObject.transform().Find("Handle Area/Handle")) {
    Layout(knob->gameObject()).sizeDelta = {kKnob, kKnob};
    Image& face = *knob->gameObject().GetBehaviour<Image>();
    face.sprite = Sprite::Rounded(kKnob * 0.5f, 12.0f);
    face.sprite.params.y = 3.0f;
    face.sprite.color2 = glm::vec4(0.88f, 0.9f, 0.95f, 1.0f);
    if (Transform* ring = knob->Find("Ring")) ring->gameObject().SetActive(false);
  }
  // Must match the half knob taken off each end above, or the value and the knob's centre would
  // disagree.
  slider.handleInset = kKnob * 0.5f;
  hud.music = &slider;

  // The vibration toggle: a ring whose dot a tap switches.
  engine::Button& toggle = engine::CreateButton(panel, "Vibration", "", {70, 70});
  FromTopLeft(toggle.gameObject(), {70, 250, 70, 70});
  Image& ring = *toggle.gameObject().GetBehaviour<Image>();
  ring.sprite = Sprite::Ring(0.22f);
  ring.color = kBlue;
  // 19 + 32 + 19 fills the 70 wide toggle, so the dot sits in the middle of the ring.
  Image& dot = Picture(toggle.gameObject(), "Dot", Sprite::Circle(), {19, 19, 32, 32}, kBlue);
  hud.vibrationDot = &dot;
  // The dot's active flag is the toggle's only state. The reference is checked because the
  // listener could outlive the dot.
  toggle.onClick.AddListener([ref = engine::Ref<Image>(&dot)] {
    if (Image* d = ref.get()) d->gameObject().SetActive(!d->gameObject().activeSelf());
  });
  Text& vibration =
      Label(panel, "Vibration Label", "Vibration", 44.0f, engine::TextAlign::Left, kInk);
  FromTopLeft(vibration.gameObject(), {170, 236, 300, 100});

  // Two big buttons.
  hud.play = &RaisedButton(panel, "Play", "PLAY", {50, 360, 400, 150}, 0x45D164,
                           glm::vec4(0.82f, 0.9f, 0.82f, 1.0f), {0.0f, 7.5f});
  // The buttons cover 50 to 450 and 470 to 870, leaving margins of 50 in the 920 wide panel and a
  // gap of 20.
  engine::Button& shopButton = RaisedButton(panel, "Shop", "SHOP", {470, 360, 400, 150}, 0xFFA629,
                                            glm::vec4(0.9f, 0.82f, 0.75f, 1.0f), {32.0f, 7.5f});
  Image& shopCoin = Picture(shopButton.gameObject(), "Coin", Sprite::Coin(), {40, 32, 76, 76});
  shopCoin.preserveAspect = true;
  // The label draws over the coin.
  shopCoin.transform().SetAsFirstSibling();
  hud.shop = &shopButton;

  // A tutorial hand nudging the play button.
  Image& pointer = Picture(panel, "Hand", Sprite::Hand(), {50 + 248, 360 + 75, 130, 130},
                           glm::vec4(1.0f, 0.92f, 0.85f, 1.0f));
  pointer.sprite.color2 = glm::vec4(0.2f, 0.16f, 0.18f, 1.0f);
  // The hand is a child of the panel, not of the button, and Update moves it from the place given
  // here.
  hud.hand = &Layout(pointer.gameObject());
}

}  // namespace

DemoHud& DemoHud::Build(engine::World& world) {
  SceneObject& canvas = engine::CreateCanvas(world, kCanvasName);
  DemoHud& hud = canvas.AddBehaviour<DemoHud>();
  BuildTopBar(hud, canvas);
  BuildPanel(hud, canvas);

  // An arrow pointing at the ramp ahead. The view scales with the window's height, like the
  // canvas, so an offset from the middle stays on the ramp in any shape of window.
  Image& arrow =
      engine::CreateImage(canvas, "Arrow", Sprite::Arrow(), {80, 100}, Hex(0xFFE14D, 0.95f));
  arrow.raycastTarget = false;
  Pin(arrow.gameObject(), {0.5f, 0.0f}, {0.5f, 0.0f}, {-302.0f, 950.0f}, {80.0f, 100.0f});
  return hud;
}

// Returns zeros when the canvas or the name is not found. Names such as Coin, Bar and Star occur
// more than once, so ask for one that is used once.
glm::vec4 DemoHud::WindowRect(const engine::World& world, std::string_view name) {
  const SceneObject* canvas = world.Find(kCanvasName);
  const engine::Transform* t = canvas != nullptr ? canvas->transform().FindDeep(name) : nullptr;
  if (t == nullptr) return glm::vec4(0.0f);
  const glm::vec4 bounds = engine::LayoutOf(t->gameObject()).WindowBounds();
  // The bounds are two corners, so sizes come by subtraction: 100, 50, 300, 90 becomes 100, 50,
  // 200, 40.
  return {bounds.x, bounds.y, bounds.z - bounds.x, bounds.w - bounds.y};
}

void DemoHud::Update() {
  // The text is rebuilt only when the count changes. shownCoins_ starts at -1, so the first update
  // writes even a count of 0.
  if (coins != shownCoins_ && coinLabel) {
    coinLabel->text = std::to_string(coins);
    shownCoins_ = coins;
  }
  if (progressFill) progressFill->fillAmount = progress;
  if (boostTimer) boostTimer->fillAmount = boost;
  if (RectLayout* h = hand.get()) {
    // Zero means the resting place is not stored yet. The hand is built at 298, -435, so the first
    // update stores that and later ones keep it; a hand resting at exactly zero would be read
    // again each frame.
    if (handRest_ == glm::vec2(0.0f)) handRest_ = h->anchoredPosition();
    // Unscaled time keeps the hand moving while game time is stopped. At 6 radians a second one
    // sway of 10 units either way takes about 1.05 s.
    const float nudge = std::sin(static_cast<float>(engine::Time::unscaledTime) * 6.0f) * 10.0f;
    h->SetAnchoredPosition(handRest_ + glm::vec2(nudge, -nudge));
  }
}

}  // namespace game
