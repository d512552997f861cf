/*
 * Builds the whole gameplay interface on one canvas and hands its parts to a UIGamePlay behaviour.
 * The entry function makes the canvas and that behaviour first, then passes both through a chain
 * of builders, each of which creates its widgets and stores pointers to them in the behaviour's
 * fields. Later siblings lie over earlier ones, so the order of the builders is also the stacking
 * order. Only the before-play screen and the top bar show at first; the run screen, health bars,
 * hint, countdown and wait cover start inactive.
 */
#include "game/content/ui/GamePlayHud.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/LevelSelectContent.h"
#include "game/content/ui/NoticeContent.h"
#include "game/content/ui/PanelKit.h"
#include "game/content/ui/UpgradeContent.h"
#include "game/content/ui/WidgetContent.h"
#include "game/ui/NotiRW.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

// At the minimum height of 1620, the level list sits 610 below the top and the upgrades 580 above
// the bottom, which leaves 430 units between the two positions. Lowering this height or moving
// either row eats into that room.
constexpr glm::vec2 kHudMinimumSize{1080.0f, 1620.0f};

using engine::Image;
using engine::RectLayout;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;
using engine::Text;

const glm::vec4 kPillColor = Rgba8(22, 28, 58, 170);
const glm::vec4 kOutline = Rgba8(24, 30, 72, 235);
const glm::vec4 kHeroFill = Rgba8(86, 214, 96);
const glm::vec4 kBossFill = Rgba8(236, 64, 72);

// The object must already carry a RectLayout, since the lookup is dereferenced directly.
RectLayout& Layout(SceneObject& object) {
  return *object.GetBehaviour<RectLayout>();
}

SceneObject& FullScreen(SceneObject& parent, std::string name) {
  SceneObject& object = engine::CreateUiObject(parent, std::move(name));
  Layout(object).Stretch();
  return object;
}

Text& Label(SceneObject& parent, std::string name, std::string text, float size, glm::vec2 box) {
  Text& label = engine::CreateText(parent, std::move(name), std::move(text), size, box);
  label.effect = engine::TextEffect::Outline;
  label.effectColor = kOutline;
  // The outline offset scales with the text: size 50 gives 3 units down, size 124 about 7.4.
  label.effectDistance = {0.0f, -size * 0.06f};
  return label;
}

// Decorations ignore pointers, so a press on a glyph laid over a button still reaches the button.
Image& Decor(SceneObject& parent, std::string name, const Sprite& sprite, glm::vec2 size,
             glm::vec4 color = glm::vec4(1.0f)) {
  Image& image = engine::CreateImage(parent, std::move(name), sprite, size, color);
  image.raycastTarget = false;
  return image;
}

// A square icon button in a corner; its glyph is drawn from shapes.
engine::Button& CornerButton(SceneObject& parent, std::string name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec4 color) {
  // The caption stays empty because callers lay their own shapes over the button.
  engine::Button& button = BuildGameButton(parent, std::move(name), "", {150.0f, 150.0f}, color);
  Layout(button.gameObject()).Place(anchor, {150.0f, 150.0f}, position);
  return button;
}

// This bar belongs to neither screen, so the level, its name and the coins stay up when the
// before-play and run screens are switched.
void BuildTopBar(SceneObject& hud, UIGamePlay& ui) {
  SceneObject& bar = FullScreen(hud, "TopBar");
  Text& level = Label(bar, "TxtLevel", "LEVEL 1", 124.0f, {800.0f, 160.0f});
  Layout(level.gameObject()).Place({0.5f, 1.0f}, {800.0f, 160.0f}, {0.0f, -280.0f});
  ui.txtLevel = &level;
  Text& name = Label(bar, "TxtLevelName", "", 60.0f, {860.0f, 84.0f});
  name.shrinkToFit = true;
  name.color = Rgba8(255, 226, 140);
  Layout(name.gameObject()).Place({0.5f, 1.0f}, {860.0f, 84.0f}, {0.0f, -380.0f});
  ui.txtLevelName = &name;

  Image& pill =
      Decor(bar, "ImgBgCoin", Sprite::Rounded(50.0f, 10.0f), {290.0f, 100.0f}, kPillColor);
  // The -130 drop is shared with the settings and pause buttons; change them together to keep the
  // top row level.
  Layout(pill.gameObject()).Place({1.0f, 1.0f}, {290.0f, 100.0f}, {-175.0f, -130.0f});
  Image& coin = Decor(pill.gameObject(), "Coin", Sprite::Coin(), {104.0f, 104.0f});
  coin.preserveAspect = true;
  Layout(coin.gameObject()).Place({0.0f, 0.5f}, {104.0f, 104.0f}, {30.0f, 0.0f});
  Text& coins = Label(pill.gameObject(), "TxtCoins", "0", 66.0f, {190.0f, 90.0f});
  // Left alignment keeps the first digit beside the coin as the amount grows, and shrinking keeps
  // a long number inside its 190 units.
  coins.align = engine::TextAlign::Left;
  coins.shrinkToFit = true;
  Layout(coins.gameObject()).Place({0.0f, 0.5f}, {190.0f, 90.0f}, {195.0f, 2.0f});
  ui.ImgBgCoin = &pill.gameObject();
  ui.txtCoins = &coins;
}

void BuildBeforePlay(SceneObject& hud, UIGamePlay& ui) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  SceneObject& screen = FullScreen(hud, "UIBeforePlay");
  ui.UIBeforePlay = &screen;

  engine::Button& setting =
      CornerButton(screen, "BtnSetting", {0.0f, 1.0f}, {115.0f, -130.0f}, theme.secondary);
  Decor(setting.gameObject(), "Gear", Sprite::Ring(0.42f), {88.0f, 88.0f}).preserveAspect = true;
  Decor(setting.gameObject(), "Hub", Sprite::Circle(), {30.0f, 30.0f}).preserveAspect = true;
  AddPopIn(setting.gameObject(), 0.1f);
  ui.BtnSetting = &setting;

  // The level bar takes the same place as the boss health bar, 440 below the top, and the start
  // button reaches down towards the hero's bar, so this screen and the health bars are not laid
  // out to show together.
  SceneObject& bar = engine::CreateUiObject(screen, "LevelBar", {900.0f, 130.0f});
  Layout(bar).Place({0.5f, 1.0f}, {900.0f, 130.0f}, {0.0f, -440.0f});
  content::BuildLevelBar(bar);
  AddSlideIn(bar, {0.0f, 300.0f, 0.0f});
  SceneObject& list = engine::CreateUiObject(screen, "LevelList", {1040.0f, 170.0f});
  Layout(list).Place({0.5f, 1.0f}, {1040.0f, 170.0f}, {0.0f, -610.0f});
  content::BuildLevelList(list);
  AddSlideIn(list, {0.0f, 300.0f, 0.0f});
  SceneObject& upgrades =
      engine::CreateUiObject(screen, "Upgrades", {1000.0f, content::kUpgradeCardSize.y});
  Layout(upgrades).Place({0.5f, 0.0f}, {1000.0f, content::kUpgradeCardSize.y}, {0.0f, 580.0f});
  content::BuildUpgradeRow(upgrades);
  AddSlideIn(upgrades, {0.0f, 200.0f, 0.0f});

  SceneObject& start = engine::CreateUiObject(screen, "TapToStart", {680.0f, 200.0f});
  Layout(start).Place({0.5f, 0.0f}, {680.0f, 200.0f}, {0.0f, 270.0f});
  AddSlideIn(start, {0.0f, -160.0f, 0.0f}, 0.45f, engine::Ease::OutBack);
  engine::Button& tap = BuildGameButton(start, "BtnTabToStart", "TAP TO START", {680.0f, 200.0f});
  Layout(tap.gameObject()).Stretch();
  // The pulse is on the wrapper, not the button, so the button stretched inside it and the hand
  // swell together; at 1.06 the 680 width becomes about 721.
  engine::Tween::Scale(start.transform(), 1.06f, 0.75f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(engine::UpdateMode::Realtime);
  Image& hand = Decor(start, "Hand", Sprite::Hand(), {150.0f, 150.0f});
  hand.preserveAspect = true;
  Layout(hand.gameObject()).Place({1.0f, 0.0f}, {150.0f, 150.0f}, {-40.0f, -30.0f});
  engine::Tween::LocalMove(hand.transform(), glm::vec3(-20.0f, -10.0f, 0.0f), 0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(engine::UpdateMode::Realtime);
  ui.BtnTabToStart = &tap;
}

void BuildPlay(SceneObject& hud, UIGamePlay& ui) {
  SceneObject& screen = FullScreen(hud, "UIPlay");
  ui.UIPlay = &screen;
  // The touch area goes in before the pause button, so the button lies over it and can take its
  // own presses.
  BuildTouchArea(screen);

  engine::Button& pause =
      CornerButton(screen, "BtnPause", {0.0f, 1.0f}, {115.0f, -130.0f}, Rgba8(255, 255, 255, 235));
  // Two stripes 26 wide with positions 40 apart leave a gap of 14 between them.
  for (float x : {-20.0f, 20.0f}) {
    Image& stripe =
        Decor(pause.gameObject(), "Bar", Sprite::Rounded(9.0f), {26.0f, 76.0f}, Rgba8(40, 48, 96));
    Layout(stripe.gameObject()).Place({0.5f, 0.5f}, {26.0f, 76.0f}, {x, 0.0f});
  }
  AddPopIn(pause.gameObject());
  // The button has its own switch besides the screen's: activating UIPlay alone does not bring it
  // up.
  pause.gameObject().SetActive(false);
  ui.BtnPause = &pause;
  screen.SetActive(false);
}

// A bar with a badge on its left end.
Image& HealthBar(SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 fill, const Sprite& badge, glm::vec4 badgeColor) {
  // The fill bar call returns the moving fill, whose parent is the background. Placement and badge
  // go on the background, so a changing fill leaves them alone; the fill is returned because it is
  // what the health value drives.
  Image& bar = engine::CreateFillBar(parent, std::move(name), size, fill);
  SceneObject& back = bar.transform().parent()->gameObject();
  Layout(back).Place(anchor, size, position);
  Image& icon = Decor(back, "Badge", badge, {size.y * 1.9f, size.y * 1.9f}, badgeColor);
  icon.preserveAspect = true;
  Layout(icon.gameObject()).Place({0.0f, 0.5f}, {size.y * 1.9f, size.y * 1.9f}, {0.0f, 0.0f});
  return bar;
}

// Both bars hang under one group, so the boss's and the hero's are shown and hidden together
// through HPBar.
void BuildHealthBars(SceneObject& hud, UIGamePlay& ui) {
  SceneObject& group = FullScreen(hud, "HPBar");
  ui.HPBar = &group;

  Image& boss = HealthBar(group, "BossHp", {0.5f, 1.0f}, {40.0f, -440.0f}, {720.0f, 62.0f},
                          kBossFill, Sprite::Star(), Rgba8(255, 96, 80));
  Text& bossName =
      Label(boss.transform().parent()->gameObject(), "TxtBoss", "BOSS", 52.0f, {300.0f, 70.0f});
  Layout(bossName.gameObject()).Place({0.5f, 1.0f}, {300.0f, 70.0f}, {0.0f, 40.0f});
  ui.bossHpBar = &boss;

  Image& hero = HealthBar(group, "HeroHp", {0.5f, 0.0f}, {40.0f, 170.0f}, {560.0f, 56.0f},
                          kHeroFill, Sprite::Circle(), Rgba8(236, 64, 96));
  Text& hp =
      Label(hero.transform().parent()->gameObject(), "TxtHeroHp", "0", 50.0f, {300.0f, 64.0f});
  Layout(hp.gameObject()).Place({0.5f, 0.5f}, {300.0f, 64.0f}, {0.0f, 2.0f});
  ui.heroHpBar = &hero;
  ui.txtHeroHp = &hp;

  AddSlideIn(group, {0.0f, 260.0f, 0.0f}, 0.4f);
  group.SetActive(false);
}

void BuildCovers(SceneObject& hud, UIGamePlay& ui) {
  // Active from the start but invisible, because the tint's alpha is 0. Raising it to 1 shows the
  // sprite's own alpha of 96 out of 255, about 38 percent red.
  Image& hit = Decor(hud, "ImageHit", Sprite::Solid(Rgba8(255, 24, 40, 96)), {0.0f, 0.0f},
                     glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  Layout(hit.gameObject()).Stretch();
  ui.ImageHit = &hit;

  NotiRW& notice = BuildNoticeLayer(hud);
  // The callback holds a Ref and tests it before use, so it answers false once the interface is
  // gone.
  notice.overPanel = [ref = engine::Ref<UIGamePlay>(&ui)] { return ref && ref->CardPanelShown(); };

  Image& hint = Decor(hud, "QuitHint", Sprite::Rounded(40.0f, 0.0f, Rgba8(20, 22, 48, 220)),
                      {760.0f, 110.0f});
  Layout(hint.gameObject()).Place({0.5f, 0.5f}, {760.0f, 110.0f}, {0.0f, -120.0f});
  content::Caption(hint.gameObject(), "TxtQuitHint", "Press again to quit", 50.0f, {700.0f, 90.0f});
  hint.gameObject().SetActive(false);
  ui.quitHint = &hint.gameObject();

  engine::Text& countdown = content::Caption(hud, "TxtCountdown", "3", 260.0f, {400.0f, 320.0f});
  // The countdown is centred 120 above the middle and the quit hint 120 below; with half heights
  // of 160 and 55, 25 units stay free between them.
  Layout(countdown.gameObject()).Place({0.5f, 0.5f}, {400.0f, 320.0f}, {0.0f, 120.0f});
  countdown.gameObject().SetActive(false);
  ui.txtCountdown = &countdown;

  // Opaque and catching pointers, so nothing is pressed while the level is rebuilt.
  Image& wait = engine::CreateImage(
      hud, "ImageWait", Sprite::Gradient(Rgba8(58, 72, 160), Rgba8(28, 30, 72)), {0.0f, 0.0f});
  // The backdrop does not come from Decor, which would turn its pointer catching off. It must stay
  // the last child of the canvas to cover everything else here.
  Layout(wait.gameObject()).Stretch();
  Image& coin = Decor(wait.gameObject(), "Coin", Sprite::Coin(), {180.0f, 180.0f});
  coin.preserveAspect = true;
  wait.gameObject().SetActive(false);
  ui.ImageWait = &wait.gameObject();
}

}  // namespace

UIGamePlay& BuildGamePlayHud(engine::World& world) {
  // Order 10 keeps the interface under the loading curtain, whose canvas uses 100.
  SceneObject& hud = engine::CreateCanvas(world, "UIGamePlay", 10);
  // A landscape window sizes the interface by its height, as a portrait one by its width, but
  // keeps the height the tallest card and the before-play screen need.
  if (auto* canvas = hud.GetBehaviour<engine::Canvas>()) {
    canvas->match = engine::CanvasMatch::ShorterSide;
    canvas->minimumSize = kHudMinimumSize;
  }
  // Added before any widget exists, so its pointers are filled only as the builders below run.
  UIGamePlay& ui = hud.AddBehaviour<UIGamePlay>();
  // Buttons and texts keep clear of a notch; the covers below reach the screen's edges.
  SceneObject& safe = FullScreen(hud, "SafeArea");
  safe.AddBehaviour<engine::SafeArea>();
  // The run screen comes first so that its touch area lies beneath the before-play buttons, the
  // top bar and the health bars.
  BuildPlay(safe, ui);
  BuildBeforePlay(safe, ui);
  BuildTopBar(safe, ui);
  BuildHealthBars(safe, ui);
  BuildCovers(hud, ui);
  return ui;
}

}  // namespace game
