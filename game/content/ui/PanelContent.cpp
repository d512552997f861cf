#include "game/content/ui/PanelContent.h"

#include <functional>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/content/ui/WidgetContent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UITutorial.h"

namespace game {
namespace {

using engine::Image;
using engine::RectLayout;
using engine::Ref;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;
using engine::World;

RectLayout& Layout(SceneObject& object) {
  return *object.GetBehaviour<RectLayout>();
}

struct Panel {
  SceneObject* root;
  SceneObject* card;
};

// The backdrop catches every pointer, so the game under an open panel takes no taps.
Panel MakePanel(World& world, std::string name, std::string title, glm::vec4 ribbon,
                glm::vec2 cardSize = {880.0f, 980.0f}) {
  SceneObject& root = world.CreateObject(name);
  root.AddBehaviour<RectLayout>().Stretch();
  root.AddBehaviour<Image>().color = Rgba8(8, 10, 30, 150);

  Image& card = engine::CreatePanel(root, "Card", cardSize);
  Layout(card.gameObject()).Place({0.5f, 0.5f}, cardSize, {0.0f, 40.0f});
  AddPopIn(card.gameObject(), 0.0f, 0.35f);

  Image& banner = engine::CreateImage(card.gameObject(), "Ribbon", Sprite::Rounded(60.0f, 12.0f),
                                      {700.0f, 150.0f}, ribbon);
  banner.raycastTarget = false;
  Layout(banner.gameObject()).Place({0.5f, 1.0f}, {700.0f, 150.0f}, {0.0f, 0.0f});
  engine::Text& caption =
      engine::CreateText(banner.gameObject(), "Title", std::move(title), 82.0f, {660.0f, 130.0f});
  caption.shrinkToFit = true;
  return {&root, &card.gameObject()};
}

void Close(const Ref<SceneObject>& panel) {
  if (panel) engine::Destroy(panel.get());
}

void Post(EventID id) {
  EventDispatcher::Instance()->PostEvent(id, nullptr);
}

engine::Button& PanelButton(Panel& panel, std::string name, std::string label, float y,
                            glm::vec4 color, std::function<void()> action) {
  engine::Button& button =
      BuildGameButton(*panel.card, std::move(name), std::move(label), {560.0f, 160.0f}, color);
  Layout(button.gameObject()).Place({0.5f, 0.0f}, {560.0f, 160.0f}, {0.0f, y});
  button.onClick.AddListener(std::move(action));
  return button;
}

void StarRow(SceneObject& card, float y, int lit) {
  for (int i = 0; i < 3; ++i) {
    const float size = i == 1 ? 190.0f : 150.0f;
    Image& star = engine::CreateImage(card, "Star", Sprite::Star(), {size, size},
                                      i < lit ? Rgba8(255, 206, 48) : Rgba8(80, 88, 130));
    star.preserveAspect = true;
    star.raycastTarget = false;
    Layout(star.gameObject())
        .Place({0.5f, 1.0f}, {size, size}, {(i - 1) * 210.0f, y + (i == 1 ? 30.0f : 0.0f)});
    AddPopIn(star.gameObject(), 0.25f + 0.12f * i, 0.35f);
  }
}

SceneObject* BuildWin(World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelWin", "LEVEL COMPLETE!", theme.secondary);
  StarRow(*panel.card, -260.0f, 3);
  const int gold = GamePlayManager::instance ? GamePlayManager::instance->GoldHasGot : 0;
  SceneObject& reward = engine::CreateUiObject(*panel.card, "Reward", {500.0f, 140.0f});
  Layout(reward).Place({0.5f, 0.5f}, {500.0f, 140.0f}, {0.0f, -10.0f});
  std::string plus = "+";
  plus += std::to_string(gold);
  engine::Text& amount = engine::CreateText(reward, "TxtCoinNum", plus, 100.0f, {300.0f, 140.0f});
  amount.align = engine::TextAlign::Right;
  Layout(amount.gameObject()).Place({0.5f, 0.5f}, {300.0f, 140.0f}, {-60.0f, 0.0f});
  Image& coin = engine::CreateImage(reward, "Coin", Sprite::Coin(), {120.0f, 120.0f});
  coin.preserveAspect = true;
  coin.raycastTarget = false;
  Layout(coin.gameObject()).Place({0.5f, 0.5f}, {120.0f, 120.0f}, {160.0f, 0.0f});

  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayWin();
  const Ref<SceneObject> self(panel.root);
  PanelButton(panel, "BtnNoThank", "CONTINUE", 110.0f, theme.primary, [self] {
    if (GameStatus::isChooseLevel) {
      GameStatus::isChooseLevel = false;
    } else if (GamePlayManager* host = GamePlayManager::instance.get()) {
      host->NextLevel();
    }
    Post(EventID::BackHome);
    Close(self);
  });
  return panel.root;
}

SceneObject* BuildLose(World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelLose", "YOU DIED", Rgba8(226, 72, 86), {880.0f, 860.0f});
  engine::Text& hint = engine::CreateText(
      *panel.card, "TxtHint", "Upgrade your hero\nand try again!", 64.0f, {760.0f, 200.0f});
  Layout(hint.gameObject()).Place({0.5f, 1.0f}, {760.0f, 200.0f}, {0.0f, -250.0f});
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayLose();
  const Ref<SceneObject> self(panel.root);
  PanelButton(panel, "BtnReTry", "RETRY", 290.0f, theme.primary, [self] {
    Post(EventID::RePlay);
    Close(self);
  });
  PanelButton(panel, "BtnBack", "HOME", 100.0f, theme.secondary, [self] {
    Post(EventID::BackHome);
    Close(self);
  });
  return panel.root;
}

void Continue(const Ref<SceneObject>& panel) {
  engine::Time::timeScale = 1.0f;
  Close(panel);
}

SceneObject* BuildPause(World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  // Opening the pause panel freezes the game; every way out restores the time scale.
  engine::Time::timeScale = 0.0f;
  Panel panel = MakePanel(world, "PanelPause", "PAUSED", theme.primary, {880.0f, 800.0f});
  const Ref<SceneObject> self(panel.root);
  PanelButton(panel, "BtnContinue", "CONTINUE", 490.0f, theme.primary, [self] { Continue(self); });
  PanelButton(panel, "BtnRetry", "RETRY", 300.0f, theme.secondary, [self] {
    Post(EventID::RePlay);
    Continue(self);
  });
  PanelButton(panel, "BtnHome", "HOME", 100.0f, Rgba8(120, 132, 200), [self] {
    Post(EventID::BackHome);
    Continue(self);
  });
  return panel.root;
}

void VolumeSlider(Panel& panel, std::string label, float y, const std::string& key,
                  std::function<void()> apply) {
  engine::Text& text =
      engine::CreateText(*panel.card, "Txt" + label, label, 56.0f, {640.0f, 80.0f});
  text.align = engine::TextAlign::Left;
  Layout(text.gameObject()).Place({0.5f, 1.0f}, {640.0f, 80.0f}, {0.0f, y});
  engine::Slider& slider =
      engine::CreateSlider(*panel.card, "Slider" + label, {640.0f, 96.0f},
                           engine::SettingsStore::Current().GetFloat(key, 0.0f));
  Layout(slider.gameObject()).Place({0.5f, 1.0f}, {640.0f, 96.0f}, {0.0f, y - 90.0f});
  slider.onValueChanged.AddListener([key, apply = std::move(apply)](float volume) {
    engine::SettingsStore::Current().SetFloat(key, volume);
    engine::SettingsStore::Current().Flush();
    apply();
  });
}

SceneObject* BuildSetting(World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelSetting", "SETTINGS", theme.secondary, {880.0f, 900.0f});
  VolumeSlider(panel, "MUSIC", -220.0f, KeySave::MusicVolume, [] {
    if (MusicManager* music = MusicManager::instance.get()) music->SetVolume();
  });
  VolumeSlider(panel, "SOUND", -440.0f, KeySave::SoundVolume, [] {
    if (SoundManager* sound = SoundManager::instance.get()) sound->SetVolume();
  });
  const Ref<SceneObject> self(panel.root);
  PanelButton(panel, "BtnRate", "RATE US", 290.0f, theme.primary, [] { Post(EventID::ShowRate); });
  PanelButton(panel, "BtnExit", "CLOSE", 100.0f, Rgba8(120, 132, 200), [self] { Close(self); });
  return panel.root;
}

SceneObject* BuildRate(World& world) {
  Panel panel = MakePanel(world, "PanelRate", "RATE US", Rgba8(255, 190, 40), {880.0f, 760.0f});
  StarRow(*panel.card, -250.0f, 3);
  const Ref<SceneObject> self(panel.root);
  PanelButton(panel, "BtnClose", "LATER", 100.0f, Rgba8(120, 132, 200), [self] { Close(self); });
  return panel.root;
}

// One hint: a hand with an arrow in the swipe's direction (or none for a tap) and a caption.
SceneObject& TutorialHint(SceneObject& parent, std::string name, float arrowTurn, bool arrow,
                          const char* caption) {
  SceneObject& hint = engine::CreateUiObject(parent, std::move(name), {700.0f, 520.0f});
  hint.GetBehaviour<RectLayout>()->SetAnchoredPosition({0.0f, -260.0f});
  if (arrow) {
    Image& a =
        engine::CreateImage(hint, "Arrow", Sprite::Arrow(), {170.0f, 220.0f}, Rgba8(255, 214, 64));
    a.raycastTarget = false;
    a.transform().SetLocalEulerAngles({0.0f, 0.0f, arrowTurn});
    a.transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
  } else {
    Image& ring = engine::CreateImage(hint, "Ring", Sprite::Ring(0.18f), {200.0f, 200.0f},
                                      Rgba8(255, 214, 64));
    ring.raycastTarget = false;
    ring.transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
  }
  Image& hand = engine::CreateImage(hint, "Hand", Sprite::Hand(), {150.0f, 190.0f});
  hand.raycastTarget = false;
  hand.transform().SetLocalPosition({40.0f, -20.0f, 0.0f});
  // The game is nearly frozen while a prompt is open: the hand moves in real time.
  engine::Tween::LocalMove(hand.transform(), {40.0f, 10.0f, 0.0f}, 0.45f)
      .SetUpdate(engine::UpdateMode::Realtime)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::InOutSine);
  if (caption != nullptr) {
    engine::Text& text = engine::CreateText(hint, "Caption", caption, 64.0f, {900.0f, 100.0f});
    text.transform().SetLocalPosition({0.0f, -190.0f, 0.0f});
    text.effect = engine::TextEffect::Outline;
  }
  hint.SetActive(false);
  return hint;
}

SceneObject* BuildTutorial(World& world) {
  SceneObject& root = world.CreateObject("UITutorial");
  root.AddBehaviour<RectLayout>().Stretch();
  UITutorial& tutorial = root.AddBehaviour<UITutorial>();

  SceneObject& mask = engine::CreateUiObject(root, "mask");
  mask.GetBehaviour<RectLayout>()->Stretch();
  Image& shade = mask.AddBehaviour<Image>();
  shade.color = Rgba8(8, 10, 30, 110);
  shade.raycastTarget = false;  // the swipe goes through to the touch area
  mask.SetActive(false);
  tutorial.mask.Reset(&mask);

  tutorial.TouchLeft.Reset(&TutorialHint(root, "TouchLeft", 90.0f, true, "SWIPE LEFT"));
  tutorial.TouchRight.Reset(&TutorialHint(root, "TouchRight", -90.0f, true, "SWIPE RIGHT"));
  tutorial.TouchUp.Reset(&TutorialHint(root, "TouchUp", 0.0f, true, "SWIPE UP TO JUMP"));
  tutorial.TouchTab.Reset(&TutorialHint(root, "TouchTab", 0.0f, false, "TAP TO ATTACK"));
  SceneObject& down = TutorialHint(root, "TouchDown", 180.0f, true, nullptr);
  tutorial.TouchDown.Reset(&down);
  auto caption = [&](const char* name, const char* text) -> SceneObject& {
    SceneObject& object = engine::CreateUiObject(root, name, {900.0f, 100.0f});
    object.GetBehaviour<RectLayout>()->SetAnchoredPosition({0.0f, -450.0f});
    engine::Text& t = engine::CreateText(object, "Text", text, 64.0f, {900.0f, 100.0f});
    t.effect = engine::TextEffect::Outline;
    object.SetActive(false);
    return object;
  };
  tutorial.TouchDownTextSlide.Reset(&caption("TouchDownTextSlide", "SWIPE DOWN TO SLIDE"));
  tutorial.TouchDownTextJump.Reset(&caption("TouchDownTextJump", "SWIPE DOWN TO JUMP BACK"));
  return &root;
}

}  // namespace

void RegisterPanelTemplates(World& world) {
  world.RegisterTemplate(UIGamePlay::kPanelWin, BuildWin);
  world.RegisterTemplate(UIGamePlay::kPanelLose, BuildLose);
  world.RegisterTemplate(UIGamePlay::kPanelPause, BuildPause);
  world.RegisterTemplate(UIGamePlay::kPanelSetting, BuildSetting);
  world.RegisterTemplate(UIGamePlay::kPanelRate, BuildRate);
  world.RegisterTemplate(UIGamePlay::kTutorial, BuildTutorial);
}

}  // namespace game
