#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// "UI/PanelWin": the level's gold, the video offer and the way on, with the coin burst.
engine::SceneObject* BuildPanelWin(engine::World& world);
// "UI/PanelLose": retry or home, with the attack and health upgrades.
engine::SceneObject* BuildPanelLose(engine::World& world);
// "UI/PanelReplay": the death replay's caption, loading line and SKIP button.
engine::SceneObject* BuildPanelReplay(engine::World& world);

}  // namespace game::content
