#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// Registers the panel templates the HUD copies under itself: "UI/PanelWin", "UI/PanelLose",
// "UI/PanelPause", "UI/PanelSetting", "UI/PanelRate" and "UI/UITutorial". Each is a dimmed
// backdrop with a card that pops in; its buttons post BackHome or RePlay (the HUD does the
// rest) and close the panel by destroying it. These are the plain first versions: the reward
// advert, the rating and the tutorial prompts come with their own panels.
void RegisterPanelTemplates(engine::World& world);

}  // namespace game
