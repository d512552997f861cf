#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// Where the level boxes are copied from.
inline constexpr const char* kCellLevelTemplate = "UI/CellLevel";

// Registers the level box template.
void RegisterLevelSelectTemplates(engine::World& world);

// The level bar (four numbered points and a fill over the current group of five levels) inside
// `bar`, and the scrolling level list with its arrow buttons inside `list`.
void BuildLevelBar(engine::SceneObject& bar);
void BuildLevelList(engine::SceneObject& list);

}  // namespace game::content
