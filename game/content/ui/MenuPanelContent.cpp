/*
 * Builds the pause, settings and rating panels, and a bare pause screen without a card. The three
 * full panels take their backdrop, card and ribbon from MakePanel, add their behaviour to the root
 * and put their widgets on the card. Pointers to the widgets go into the behaviour's fields, and
 * only the rating stars get click listeners here. Sliders are measured down from the card's top
 * and buttons up from its bottom, so a change of card height moves the two groups against each
 * other.
 */
#include "game/content/ui/MenuPanelContent.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/content/ui/PanelKit.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PanelSetting.h"

namespace game::content {

using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;

namespace {

// Both volume sliders, from 150 units below the card's top to 530.
void Volumes(SceneObject& card, PanelVolume& panel) {
  // Serves both panels because PanelPause and PanelSetting each pass as a PanelVolume. A slider
  // lies 100 units below its label, so the rows are at 170 and 270, then 380 and 480.
  panel.sliderMusic = &LabeledSlider(card, "MUSIC", 170.0f);
  panel.sliderSound = &LabeledSlider(card, "SOUND", 380.0f);
}

}  // namespace

// On the 1160-unit card the sliders end 630 above the bottom. The buttons cover 400 to 560, 230 to
// 370 and 60 to 200, which leaves 70 units under the sliders and 30 between buttons.
SceneObject* BuildPanelPause(engine::World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelPause", "PAUSED", theme.primary, {900.0f, 1160.0f});
  PanelPause& pause = panel.root->AddBehaviour<PanelPause>();
  SceneObject& card = *panel.card;
  Volumes(card, pause);
  pause.btnExit = &CloseButton(card, "BtnExit");
  pause.btnContinue =
      &CardButton(card, "BtnContinue", "CONTINUE", {640.0f, 160.0f}, 400.0f, kGoColor);
  pause.btnRetry = &CardButton(card, "BtnRetry", "RETRY", {640.0f, 140.0f}, 230.0f, theme.primary);
  pause.btnHome = &CardButton(card, "BtnHome", "HOME", {640.0f, 140.0f}, 60.0f, kQuietColor);
  return panel.root;
}

// Reuses PanelPause but fills in only btnContinue. The sliders and the exit, retry and home
// buttons are not set, so PanelPause may not count on having them.
SceneObject* BuildPanelPauseCard(engine::World& world) {
  SceneObject& root = world.CreateObject("PanelPauseCard");
  root.AddBehaviour<engine::RectLayout>().Stretch();
  root.AddBehaviour<Image>().color = Rgba8(8, 10, 30, 170);
  // The whole screen is the continue button.
  engine::Button& tap = root.AddBehaviour<engine::Button>();
  PanelPause& pause = root.AddBehaviour<PanelPause>();
  pause.btnContinue = &tap;
  engine::Text& text =
      Caption(root, "TxtPaused", "PAUSED — tap to continue", 76.0f, {1000.0f, 160.0f});
  text.shrinkToFit = true;
  Layout(text.gameObject()).Place({0.5f, 0.5f}, {1000.0f, 160.0f}, {0.0f, 0.0f});
  return &root;
}

// The label arguments (on, off, 100) are only the first texts shown; no stored setting is read
// here. The three switches are 120 high and 140 apart, which leaves gaps of 20.
SceneObject* BuildPanelSetting(engine::World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelSetting", "SETTINGS", theme.secondary, {900.0f, 1480.0f});
  PanelSetting& setting = panel.root->AddBehaviour<PanelSetting>();
  SceneObject& card = *panel.card;
  Volumes(card, setting);
  setting.btnExit = &CloseButton(card, "BtnExit");
  // The comfort switches, between the sliders and the rating button.
  setting.btnVibration = &CardButton(card, "BtnVibration", PanelSetting::VibrationLabel(true),
                                     {760.0f, 120.0f}, 700.0f, kQuietColor);
  setting.btnReducedMotion =
      &CardButton(card, "BtnReducedMotion", PanelSetting::ReducedMotionLabel(false),
                  {760.0f, 120.0f}, 560.0f, kQuietColor);
  setting.btnGameSpeed = &CardButton(card, "BtnGameSpeed", PanelSetting::GameSpeedLabel(100),
                                     {760.0f, 120.0f}, 420.0f, kQuietColor);
  setting.btnRate =
      &CardButton(card, "BtnRate", "RATE US", {620.0f, 150.0f}, 230.0f, theme.primary);
  setting.btnMoreGame =
      &CardButton(card, "BtnMoreGame", "MORE GAMES", {620.0f, 130.0f}, 70.0f, kQuietColor);
  return panel.root;
}

SceneObject* BuildPanelRate(engine::World& world) {
  Panel panel = MakePanel(world, "PanelRate", "RATE US", Rgba8(255, 176, 32), {900.0f, 920.0f});
  PanelRate& rate = panel.root->AddBehaviour<PanelRate>();
  SceneObject& card = *panel.card;
  engine::Text& ask = Caption(card, "TxtAsk", "Do you enjoy\nthe game?", 66.0f, {780.0f, 180.0f});
  Layout(ask.gameObject()).Place({0.5f, 1.0f}, {780.0f, 180.0f}, {0.0f, -220.0f});
  // Both sprites are set before the loop, since every star starts with the off one.
  rate.spriteStarOff = Sprite::Star(Rgba8(70, 80, 124));
  rate.spriteStarOn = Sprite::Star(Rgba8(255, 206, 48));
  const glm::vec2 size{140.0f, 140.0f};
  for (int i = 0; i < 5; ++i) {
    engine::Button& star =
        engine::CreateButton(card, "BtnStar" + std::to_string(i + 1), "", size, glm::vec4(1.0f));
    Image& image = *star.GetBehaviour<Image>();
    image.sprite = rate.spriteStarOff;
    image.preserveAspect = true;
    // Centres run -310, -155, 0, 155, 310: the middle star (i = 2) is on the card's axis, and
    // 140-unit stars leave gaps of 15.
    Layout(star.gameObject())
        .Place({0.5f, 1.0f}, size, {(static_cast<float>(i) - 2.0f) * 155.0f, -450.0f});
    rate.ImgbtnStar[static_cast<size_t>(i)] = &image;
    // The listener keeps a Ref and tests it, so a click does nothing once the panel is gone. The
    // index counts from zero: BtnStar1 calls SetStar(0).
    star.onClick.AddListener([self = engine::Ref<PanelRate>(&rate), i] {
      if (self) self->SetStar(i);
    });
  }
  rate.btnClose = &CloseButton(card, "BtnClose");
  rate.btnRate = &CardButton(card, "BtnRate", "RATE", {600.0f, 160.0f}, 80.0f, kGoColor);
  return panel.root;
}

}  // namespace game::content
