#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// Registers the panel templates the HUD copies under itself: "UI/PanelWin", "UI/PanelLose",
// "UI/PanelPause", "UI/PanelSetting", "UI/PanelRate" and "UI/UITutorial", and the level list's
// box "UI/CellLevel". Each panel is a dimmed backdrop with a card that pops in; it closes by
// destroying itself.
void RegisterPanelTemplates(engine::World& world);

}  // namespace game
