#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

class UIGamePlay;

// Builds the gameplay HUD canvas "UIGamePlay": a top bar with the level caption and the gold
// counter; the before-play screen (settings button, level bar, level list, the three upgrade
// buttons, the pulsing tap-to-start button); the play screen (the full-screen touch area and the
// pause button); the boss-fight health bars, the hit flash, the notice layer and the cover shown
// while a level is replaced. The before-play screen starts shown; the play screen, the bars, the
// cover and the pause button start hidden. Build it inside a scene or template build.
UIGamePlay& BuildGamePlayHud(engine::World& world);

}  // namespace game
