/*
 * Wraps engine widgets with the game's own behaviours: a touch pad that also reports lifts, a
 * button with press feedback, and two entrance tweens. Each helper attaches its behaviour to the
 * widget's own object, fills in its fields and returns a reference for further layout.
 */
#include "game/content/ui/WidgetContent.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchPad.h"
#include "game/ui/OnEndTouch.h"
#include "game/ui/TweenControl.h"
#include "game/ui/UIButtonCustom.h"

namespace game {

engine::TouchPad& BuildTouchArea(engine::SceneObject& parent, std::string name) {
  engine::TouchPad& pad = engine::CreateTouchPad(parent, std::move(name));
  pad.gameObject().AddBehaviour<OnEndTouch>();
  return pad;
}

engine::Button& BuildGameButton(engine::SceneObject& parent, std::string name, std::string label,
                                glm::vec2 size, glm::vec4 color, engine::AudioClipPtr customAudio) {
  engine::Button& button =
      engine::CreateButton(parent, std::move(name), std::move(label), size, color);
  UIButtonCustom& press = button.gameObject().AddBehaviour<UIButtonCustom>();
  press.btn = &button;
  press.customAudio = std::move(customAudio);
  return button;
}

// Only the starting point is stored here; the object's own resting position serves as the end, and
// the delay keeps its default.
TweenControl& AddSlideIn(engine::SceneObject& object, glm::vec3 from, float time,
                         engine::Ease ease) {
  TweenControl& entrance = object.AddBehaviour<TweenControl>();
  entrance.type = TypeTween::move;
  entrance.start = from;
  entrance.time = time;
  entrance.ease = ease;
  return entrance;
}

// Starts from zero scale and grows to the object's own resting scale, so no end value is set.
TweenControl& AddPopIn(engine::SceneObject& object, float delay, float time, engine::Ease ease) {
  TweenControl& entrance = object.AddBehaviour<TweenControl>();
  entrance.type = TypeTween::scale;
  entrance.start = glm::vec3(0.0f);
  entrance.delayTime = delay;
  entrance.time = time;
  entrance.ease = ease;
  return entrance;
}

}  // namespace game
