#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Button;
class SceneObject;
class TouchPad;
}  // namespace engine

namespace game {

class TweenControl;

// The full-screen touch area of the play screen: an invisible image that catches pointers, with
// the touch pad (swipes, and the keyboard's arrows, WASD and Space) and OnEndTouch (taps attack,
// lifts unlock) hearing the same presses. Create it as the first child of the screen so the
// screen's buttons, drawn later, take their own taps.
engine::TouchPad& BuildTouchArea(engine::SceneObject& parent, std::string name = "TouchArea");

// A rounded button with a label that presses down (UIButtonCustom) and clicks with the common
// sound, or `customAudio` when given. Set its scale and position before the build ends: the
// resting scale is read then.
engine::Button& BuildGameButton(engine::SceneObject& parent, std::string name, std::string label,
                                glm::vec2 size = {460.0f, 150.0f},
                                glm::vec4 color = engine::UiTheme::Default().primary,
                                engine::AudioClipPtr customAudio = nullptr);

// Entrances played each time the object is shown: a slide in from `from` (a local position) to
// where it rests, or a pop from nothing after `delay` seconds of game time.
TweenControl& AddSlideIn(engine::SceneObject& object, glm::vec3 from, float time = 0.35f,
                         engine::Ease ease = engine::Ease::OutCubic);
TweenControl& AddPopIn(engine::SceneObject& object, float delay = 0.0f, float time = 0.3f,
                       engine::Ease ease = engine::Ease::OutBack);

}  // namespace game
