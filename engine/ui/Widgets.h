#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"

namespace engine {

class SceneObject;
class World;

// The look new widgets get: big rounded buttons, bold readable type, soft shadows.
struct UiTheme {
  glm::vec4 primary = Rgba8(255, 163, 26);    // warm orange: the main call to action
  glm::vec4 secondary = Rgba8(38, 198, 170);  // teal: secondary actions
  glm::vec4 panel = Rgba8(34, 42, 74, 242);
  glm::vec4 text = Rgba8(255, 255, 255);
  glm::vec4 textShadow = Rgba8(0, 0, 0, 110);
  glm::vec4 track = Rgba8(0, 0, 0, 90);
  glm::vec4 handle = Rgba8(255, 255, 255);
  float cornerRadius = 44.0f;
  float shadow = 14.0f;
  float fontSize = 56.0f;

  static const UiTheme& Default();
};

// Builders for widgets with the theme's look. Sizes are canvas units; each object gets a
// RectLayout centred on its parent unless said otherwise.
SceneObject& CreateCanvas(World& world, std::string name = "Canvas", int sortOrder = 0);
SceneObject& CreateUiObject(SceneObject& parent, std::string name, glm::vec2 size = {100, 100});
Image& CreateImage(SceneObject& parent, std::string name, const Sprite& sprite, glm::vec2 size,
                   glm::vec4 color = glm::vec4(1.0f));
Image& CreatePanel(SceneObject& parent, std::string name, glm::vec2 size);
Text& CreateText(SceneObject& parent, std::string name, std::string text, float fontSize,
                 glm::vec2 size);
// A rounded button with a centred shadowed label (child "Label").
Button& CreateButton(SceneObject& parent, std::string name, std::string label,
                     glm::vec2 size = {460, 150}, glm::vec4 color = UiTheme::Default().primary);
// Track, fill and a round handle; `value` 0..1.
Slider& CreateSlider(SceneObject& parent, std::string name, glm::vec2 size = {640, 96},
                     float value = 0.5f);
// A rounded bar whose child "Fill" is a horizontally filled image; returns the fill.
Image& CreateFillBar(SceneObject& parent, std::string name, glm::vec2 size, glm::vec4 fillColor);
// An invisible full-parent touch area with a TouchPad.
TouchPad& CreateTouchPad(SceneObject& parent, std::string name = "TouchPad");
RecyclingListView& CreateListView(SceneObject& parent, std::string name, glm::vec2 size);

}  // namespace engine
