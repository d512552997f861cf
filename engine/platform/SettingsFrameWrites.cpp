/*
 * Passes the end-of-frame call on to the current settings store.
 */
#include "engine/platform/SettingsFrameWrites.h"

#include "engine/platform/SettingsStore.h"

namespace engine {

void SettingsFrameWrites::OnEndOfFrame() {
  SettingsStore::Current().EndFrame();
}

}  // namespace engine
