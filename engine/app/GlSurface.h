#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/PixelImage.h"

struct SDL_Window;

namespace engine {

// An SDL window with an OpenGL ES 3.0 context made current. `hidden` surfaces use SDL's
// offscreen video driver (no display needed) and exist to be rendered into and read back, for
// screenshots, tests and benchmarks.
class GlSurface {
 public:
  struct Options {
    std::string title = "Game";
    glm::ivec2 size{540, 960};
    bool hidden = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    PixelImage icon;  // empty: the system's own
  };

  GlSurface() = default;
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  // Logs the reason and returns false when no window or context can be made.
  bool Open(const Options& options);
  void Close();
  bool isOpen() const { return context_ != nullptr; }
  // The last Open failed because there is no display, only SDL's offscreen or dummy driver.
  bool noDisplay() const { return noDisplay_; }

  SDL_Window* window() const { return window_; }
  glm::ivec2 drawableSize() const;  // pixels
  glm::ivec2 windowSize() const;    // window coordinates (mouse events use these)
  // In a page: sizes the canvas's pixels to its size on the page times the device pixel ratio,
  // at most `maxPixelRatio`. Returns whether they changed. Elsewhere the window does it itself.
  bool FollowPage(float maxPixelRatio);
  void Swap();
  // Between a window and the whole desktop (F11); phones are always full screen.
  void ToggleFullscreen();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool noDisplay_ = false;
};

}  // namespace engine
