/*
 * Calls hooks that the hosting page puts on its Module object; outside the browser build the same
 * functions are stubs with fixed answers. A hook the page has not defined is skipped, or reads as
 * no.
 */
#include "engine/platform/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine::WebPage {

#if defined(__EMSCRIPTEN__)

bool SoundAllowed(int sampleRate) {
  return EM_ASM_INT(
             {
               Module.soundRate = $0;
               return Module.soundAllowed ? 1 : 0;
             },
             sampleRate) != 0;
}

void PersistSaves() {
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
}

void FirstFrameDrawn() {
  EM_ASM({
    if (Module.gameFirstFrame) Module.gameFirstFrame();
  });
}

bool SavesHeldElsewhere() {
  return EM_ASM_INT({ return Module.savesHeldElsewhere ? 1 : 0; }) != 0;
}

glm::vec4 SafeInsets() {
  float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Shifting the byte address right by two gives the index into HEAPF32, whose elements are four
  // bytes wide. Without a hook the zeros stay.
  EM_ASM(
      {
        var v = Module.safeInsets ? Module.safeInsets() : null;
        if (v) for (var i = 0; i < 4; ++i) HEAPF32[($0 >> 2) + i] = v[i];
      },
      insets);
  return glm::vec4(insets[0], insets[1], insets[2], insets[3]);
}

#else

bool SoundAllowed(int) {
  return true;
}
void PersistSaves() {}
void FirstFrameDrawn() {}
bool SavesHeldElsewhere() {
  return false;
}
glm::vec4 SafeInsets() {
  return glm::vec4(0.0f);
}

#endif

}  // namespace engine::WebPage
