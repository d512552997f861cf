#pragma once

#include "engine/core/System.h"

namespace engine {

// Ends each frame by handing what the frame flushed in the current settings store to its writer
// thread, so all of one frame's changes become one write.
class SettingsFrameWrites : public System {
 public:
  using System::System;
  void OnEndOfFrame() override;
};

}  // namespace engine
