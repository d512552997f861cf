#include "engine/app/GlSurface.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define GAME_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_LEAK_CHECKED 1
#endif
#endif
#if defined(GAME_LEAK_CHECKED) && defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>

#include <vector>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kCanvas = "#canvas";

// WebGL names every GPU "WebKit WebGL" unless asked through its debug extension; the renderer's
// checks (a software rasteriser, its memory) read the real name, as they do on the desktop.
void RevealRendererName() {
  EM_ASM({
    var gl = GLctx;
    if (!gl || !gl.getExtension('WEBGL_debug_renderer_info')) return;
    var name = gl.getParameter(0x9246);  // UNMASKED_RENDERER_WEBGL
    if (name) GL.stringCache[0x1F01] = stringToNewUTF8(name);  // GL_RENDERER
  });
}
#endif

#if defined(GAME_LEAK_CHECKED) && defined(__linux__) && !defined(__ANDROID__)
// LeakSanitizer looks at exit, after SDL has unloaded the GL driver. Mesa keeps a few blocks for
// the life of the process (its CPU description, the heap of its executable code) and never frees
// them; once the driver is unloaded nothing points at them and their caller is in no module, so
// they are reported and no suppression can name them. A sanitizer build keeps every library that
// is loaded now loaded to the end: those blocks stay reachable from the driver, and a real leak
// inside a library keeps frames a suppression can match.
void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // Each handle is kept on purpose: with RTLD_NODELETE the library outlives every dlclose.
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}
#else
void KeepLibrariesLoaded() {}
#endif

}  // namespace

GlSurface::~GlSurface() {
  Close();
}

bool GlSurface::Open(const Options& options) {
  Close();
  if (options.hidden) {
    // Overrides SDL_VIDEODRIVER so a render without a display works anywhere.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Video could not start: ") + SDL_GetError());
    return false;
  }
  ownsVideo_ = true;
  noDisplay_ = false;
  // With no display SDL falls back to its offscreen driver and a "window" nobody can see would
  // open without a word; a visible window is refused instead, unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driverName = driver != nullptr ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool askedByName = asked != nullptr && driverName == asked;
  if (!options.hidden && !askedByName && (driverName == "offscreen" || driverName == "dummy")) {
    Log::Error("No display to open a window on (SDL's video driver is '" + driverName +
               "'; is DISPLAY or WAYLAND_DISPLAY set?)");
    noDisplay_ = true;
    Close();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

#if defined(__EMSCRIPTEN__)
  // The page sizes the canvas; FollowPage sets its pixels, so SDL neither resizes nor scales it.
  Uint32 flags = SDL_WINDOW_OPENGL;
  glm::ivec2 size = options.size;
  double cssWidth = 0.0, cssHeight = 0.0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssWidth >= 1.0 && cssHeight >= 1.0) {
    size = {static_cast<int>(cssWidth), static_cast<int>(cssHeight)};
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.x, size.y, flags);
#else
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.resizable && !options.hidden) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.size.x, options.size.y, flags);
#endif
  if (window_ == nullptr) {
    Log::Error(std::string("Window could not be created: ") + SDL_GetError());
    Close();
    return false;
  }
  if (!options.icon.empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(options.icon.pixels.data()), options.icon.width, options.icon.height,
        32, options.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    Log::Error(std::string("OpenGL ES 3 context could not be created: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  KeepLibrariesLoaded();
#if defined(__EMSCRIPTEN__)
  // The browser paces frames itself (one per animation frame).
  RevealRendererName();
  return true;
#endif
  // Adaptive vsync first, plain vsync if the driver has no adaptive mode.
  if (options.vsync && !options.hidden) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

void GlSurface::Close() {
  if (context_ != nullptr) {
    KeepLibrariesLoaded();  // and whatever the driver loaded since the context was made
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

glm::ivec2 GlSurface::drawableSize() const {
  glm::ivec2 size(1);
#if defined(__EMSCRIPTEN__)
  if (window_ != nullptr) emscripten_get_canvas_element_size(kCanvas, &size.x, &size.y);
#else
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
#endif
  return glm::max(size, glm::ivec2(1));
}

bool GlSurface::FollowPage(float maxPixelRatio) {
#if defined(__EMSCRIPTEN__)
  if (window_ == nullptr) return false;
  double cssWidth = 0.0, cssHeight = 0.0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), double(maxPixelRatio));
  const glm::ivec2 want(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                        std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
  if (want == drawableSize()) return false;
  emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
  return true;
#else
  (void)maxPixelRatio;
  return false;
#endif
}

glm::ivec2 GlSurface::windowSize() const {
  glm::ivec2 size(1);
  if (window_ != nullptr) SDL_GetWindowSize(window_, &size.x, &size.y);
  return glm::max(size, glm::ivec2(1));
}

void GlSurface::Swap() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void GlSurface::ToggleFullscreen() {
#if !defined(__ANDROID__)
  if (window_ == nullptr) return;
  // SDL's desktop flag includes the plain full-screen bit, so either kind of full screen counts
  // here and switches back to a window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Error(std::string("Full screen could not be switched: ") + SDL_GetError());
  }
#endif
}

}  // namespace engine
