#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/GlSurface.h"
#include "engine/app/SdlInputBridge.h"
#include "engine/core/FrameStats.h"
#include "engine/platform/WebDevice.h"
#include "engine/render/PixelImage.h"

union SDL_Event;

namespace engine {

class Renderer;
class World;

// The SDL app loop: a window (portrait on the desktop, full screen on a phone) or a hidden
// offscreen surface, SDL events fed to Input, focus changes reported as application pause and
// resume, the world stepped and rendered, buffers swapped, and the frame rate held to the
// device's target. Installs its device while it lives. In a browser page the same frame is run
// once per animation frame instead of in a loop of its own.
class App {
 public:
  struct Config {
    std::string title = "Runner";
    glm::ivec2 windowSize{540, 960};
    bool fullscreen = false;  // always on phones
    bool offscreen = false;   // hidden surface, no pacing: for screenshots
    bool vsync = true;
    float fixedStep = 0.0f;  // > 0: every frame lasts this long (repeatable runs)
    PixelImage icon;         // the window's icon on the desktop
    // Insets in drawable pixels (left, top, right, bottom) that stand in for a phone's notch;
    // without them a full-screen window asks the display for its usable area, a page its safe area.
    std::optional<glm::vec4> safeInsets;
    bool showStats = false;  // the figures overlay from the first frame (F3 toggles it)
  };

  explicit App(Config config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the surface and adds a Renderer to the world. Logs and returns false on failure.
  bool Open(World& world);
  // Runs frames until quit, or `frames` frames when that is not negative. With `capture` the
  // last frame is kept for lastFrame(). Returns the number of frames run.
  int Run(World& world, int frames = -1, bool capture = false);
  // Handles pending events and runs one frame. Returns false once the app should quit.
  bool Step(World& world, float deltaSeconds, bool capture = false);

  const PixelImage& lastFrame() const { return lastFrame_; }
  PlatformDevice& device() { return device_; }
  Renderer* renderer() { return renderer_; }
  bool isOpen() const { return surface_.isOpen(); }
  bool noDisplay() const { return surface_.noDisplay(); }
  // Each frame's own work (the world's frame and the buffer swap, not the pacing wait).
  const FrameStats& frameStats() const { return frameStats_; }
  // The same frames split: the world's frame, and the swap (the driver and display server).
  const FrameStats& worldStats() const { return worldStats_; }
  const FrameStats& swapStats() const { return swapStats_; }
  // The render phase of the world's frame: the GL calls (and what the driver does in them).
  const FrameStats& renderStats() const { return renderStats_; }
  const SlowestFrames& slowestFrames() const { return slowest_; }
  // Shows or hides the figures overlay (F3).
  void ToggleStats(World& world);

 private:
  bool PumpEvents(World& world);
  // In a page: the browser calls one frame at a time; this never returns to its caller.
  void RunInPage(World& world);
  static void PageFrame(void* app);
  // Some events cannot wait for the next frame: a hidden page gets none.
  static int WatchEvent(void* app, SDL_Event* event);
  void SetPaused(World& world, bool paused);
  void UpdateSizes(World& world);
  glm::vec4 DisplayInsets() const;
  void Pace(double frameStartSeconds);
  void FeedOverlay(World& world, double now);

  Config config_;
  GlSurface surface_;
  SdlInputBridge bridge_;
  PlatformDevice device_;
  World* pageWorld_ = nullptr;  // the world RunInPage steps
  double pageFrameAt_ = -1.0;
  Renderer* renderer_ = nullptr;
  PixelImage lastFrame_;
  FrameStats frameStats_;
  FrameStats worldStats_;
  FrameStats swapStats_;
  FrameStats renderStats_;
  // When the world's render phase began and ended this frame (null without a renderer of ours).
  const double* renderBegan_ = nullptr;
  const double* renderEnded_ = nullptr;
  SlowestFrames slowest_;
  FrameWindow recent_;  // what the overlay shows
  double overlayFedAt_ = -1.0;
  bool paused_ = false;
  bool screenSaverOff_ = false;
  bool ownsEvents_ = false;
};

}  // namespace engine
