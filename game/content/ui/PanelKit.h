#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Widgets.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// The shared look of the game's panels: a dimmed backdrop that takes every pointer, a card that
// pops in, a ribbon with the title, big buttons and a round close button at the card's corner.
struct Panel {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* card = nullptr;
};

inline const glm::vec4 kCloseColor = engine::Rgba8(226, 72, 86);
inline const glm::vec4 kQuietColor = engine::Rgba8(120, 132, 200);
inline const glm::vec4 kGoColor = engine::Rgba8(76, 196, 70);
inline const glm::vec4 kGoldText = engine::Rgba8(255, 214, 64);
inline const glm::vec4 kReplayColor = engine::Rgba8(64, 150, 220);

engine::RectLayout& Layout(engine::SceneObject& object);

// `cardSize` in canvas units; the card sits 40 units below the centre.
Panel MakePanel(engine::World& world, std::string name, std::string title, glm::vec4 ribbon,
                glm::vec2 cardSize);

// A big button anchored to the card's bottom edge, `y` units up.
engine::Button& CardButton(engine::SceneObject& card, std::string name, std::string label,
                           glm::vec2 size, float y, glm::vec4 color);

// The round X at the card's top-right corner.
engine::Button& CloseButton(engine::SceneObject& card, std::string name);

// A caption over a slider, both centred on the card, `y` units below its top.
engine::Slider& LabeledSlider(engine::SceneObject& card, std::string label, float y);

// A label that never catches pointers, with the game's dark outline.
engine::Text& Caption(engine::SceneObject& parent, std::string name, std::string text, float size,
                      glm::vec2 box);

// An image that is only decoration.
engine::Image& Decor(engine::SceneObject& parent, std::string name, const engine::Sprite& sprite,
                     glm::vec2 size, glm::vec4 color = glm::vec4(1.0f));

// Icons drawn from shapes, filling `size`.
engine::SceneObject& SwordIcon(engine::SceneObject& parent, float size);
engine::SceneObject& HeartIcon(engine::SceneObject& parent, float size);
engine::SceneObject& ShieldIcon(engine::SceneObject& parent, float size);
engine::SceneObject& PlayIcon(engine::SceneObject& parent, float size);

}  // namespace game::content
