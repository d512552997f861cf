/*
 * Registers the builders of the HUD's panels with the world and builds the tutorial overlay
 * itself. Each template is tied to a name constant from UIGamePlay, so the registering and the
 * requesting side share one spelling. The tutorial is an active root whose shade, hints and
 * captions all start inactive; their objects are stored in UITutorial, which can then switch them
 * one by one. Swiping down has one picture but two possible captions, so its words are separate
 * objects.
 */
#include "game/content/ui/PanelContent.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/LevelSelectContent.h"
#include "game/content/ui/MenuPanelContent.h"
#include "game/content/ui/ResultPanelContent.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UITutorial.h"

namespace game {
namespace {

using engine::Image;
using engine::RectLayout;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;
using engine::World;

// One hint: a hand with an arrow in the swipe's direction (or none for a tap) and a caption.
SceneObject& TutorialHint(SceneObject& parent, std::string name, float arrowTurn, bool arrow,
                          const char* caption) {
  // All parts are placed from the hint's centre, which lies 260 units below the parent's. The hint
  // is returned inactive, and `arrowTurn` has no effect when `arrow` is false.
  SceneObject& hint = engine::CreateUiObject(parent, std::move(name), {700.0f, 520.0f});
  hint.GetBehaviour<RectLayout>()->SetAnchoredPosition({0.0f, -260.0f});
  if (arrow) {
    Image& a =
        engine::CreateImage(hint, "Arrow", Sprite::Arrow(), {170.0f, 220.0f}, Rgba8(255, 214, 64));
    a.raycastTarget = false;
    // The sprite points up at 0, so 90 is left, -90 is right and 180 is down.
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
  // This is the start of the tween below, so it must be set first: the hand goes from -20 up to 10
  // and back, 0.45 s each way, without end. The movement is vertical for every hint, whatever its
  // arrow shows.
  hand.transform().SetLocalPosition({40.0f, -20.0f, 0.0f});
  // The game is nearly frozen while a prompt is open: the hand moves in real time.
  engine::Tween::LocalMove(hand.transform(), {40.0f, 10.0f, 0.0f}, 0.45f)
      .SetUpdate(engine::UpdateMode::Realtime)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::InOutSine);
  // Null means no caption of its own, as for the downward swipe.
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
  // An object from CreateObject needs its RectLayout added, while one from CreateUiObject already
  // has it and is only adjusted.
  root.AddBehaviour<RectLayout>().Stretch();
  UITutorial& tutorial = root.AddBehaviour<UITutorial>();

  // Created before the hints so that the shade lies beneath them.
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
  // Builds a caption that is shown apart from its hint. Its height of -450 equals the hint's -260
  // plus the inner caption's -190, so the words appear where the other hints have theirs. Both
  // captions share this spot, so only one should be active at a time.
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

// Must run before any of these names is copied. A new panel needs its constant in UIGamePlay and a
// line here.
void RegisterPanelTemplates(World& world) {
  world.RegisterTemplate(UIGamePlay::kPanelWin, content::BuildPanelWin);
  world.RegisterTemplate(UIGamePlay::kPanelLose, content::BuildPanelLose);
  world.RegisterTemplate(UIGamePlay::kPanelPause, content::BuildPanelPause);
  world.RegisterTemplate(UIGamePlay::kPanelPauseCard, content::BuildPanelPauseCard);
  world.RegisterTemplate(UIGamePlay::kPanelSetting, content::BuildPanelSetting);
  world.RegisterTemplate(UIGamePlay::kPanelRate, content::BuildPanelRate);
  world.RegisterTemplate(UIGamePlay::kPanelReplay, content::BuildPanelReplay);
  content::RegisterLevelSelectTemplates(world);
  world.RegisterTemplate(UIGamePlay::kTutorial, BuildTutorial);
}

}  // namespace game
