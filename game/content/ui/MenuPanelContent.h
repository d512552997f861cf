#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// "UI/PanelPause": the volumes and continue, retry, home; the X continues too.
engine::SceneObject* BuildPanelPause(engine::World& world);
// The pause without the panel's buttons: a dim screen that a tap anywhere continues.
engine::SceneObject* BuildPanelPauseCard(engine::World& world);
// "UI/PanelSetting": the volumes, rate us and more games; the X closes.
engine::SceneObject* BuildPanelSetting(engine::World& world);
// "UI/PanelRate": five stars and a confirm; the X closes without rating.
engine::SceneObject* BuildPanelRate(engine::World& world);

}  // namespace game::content
