#pragma once

#include <glm/glm.hpp>

namespace engine::WebPage {

// What only the page knows, for the browser build. Elsewhere these answer as a native app would:
// sound is allowed at once and saves are on disk as soon as they are written.

// Browsers refuse sound until the player has touched, clicked or pressed a key on the page. The
// page makes its sound context at that touch, at `sampleRate` (the browser resamples).
bool SoundAllowed(int sampleRate);
// Hands what was written under the data folder to the browser's storage (IndexedDB), in the
// background; a request while one is under way runs again after it.
void PersistSaves();
// Tells the page its first frame is drawn (it takes its download bar away).
void FirstFrameDrawn();
// True when another tab of the game held the browser's lock on the saves as this page opened
// (the page asks before the game starts); two tabs saving would each undo the other's progress.
bool SavesHeldElsewhere();
// The insets a notch or rounded corners take from the canvas (left, top, right, bottom), in the
// canvas's pixels: the page's safe area (CSS env() under viewport-fit=cover, or the ?safe-area
// stand-in) measured against where the canvas sits. None outside a page.
glm::vec4 SafeInsets();

}  // namespace engine::WebPage
