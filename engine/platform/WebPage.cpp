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

#else

bool SoundAllowed(int) {
  return true;
}
void PersistSaves() {}
void FirstFrameDrawn() {}
bool SavesHeldElsewhere() {
  return false;
}

#endif

}  // namespace engine::WebPage
