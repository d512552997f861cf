#include "engine/app/App.h"

#include <algorithm>

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebPage.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/StatsOverlay.h"

namespace engine {

namespace {

double NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Systems run their phase in the order they were made: one made just before the renderer and
// one just after bracket its render phase.
struct RenderMark : public System {
  explicit RenderMark(World& world) : System(world) {}
  void OnRender() override { at = NowSeconds(); }
  double at = 0.0;
};
// Two types, because the world finds a system by its type and one mark is needed on each side of
// the renderer.
struct RenderBegins : RenderMark {
  using RenderMark::RenderMark;
};
struct RenderEnds : RenderMark {
  using RenderMark::RenderMark;
};

}  // namespace

App::App(Config config) : config_(std::move(config)) {
#if defined(__ANDROID__)
  config_.fullscreen = true;
#endif
  Device::Install(&device_);
}

App::~App() {
  // Another device may have been installed since; that one stays.
  if (&Device::Current() == &device_) Device::Install(nullptr);
  surface_.Close();
  if (ownsEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool App::Open(World& world) {
  GlSurface::Options options;
  options.title = config_.title;
  options.size = config_.windowSize;
  options.hidden = config_.offscreen;
  options.fullscreen = config_.fullscreen;
  options.vsync = config_.vsync;
  options.icon = config_.icon;
  if (!surface_.Open(options)) return false;
  if (!config_.offscreen && SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
    ownsEvents_ = true;
  }
  const bool bracket = world.FindSystem<Renderer>() == nullptr;
  if (bracket) renderBegan_ = &world.GetSystem<RenderBegins>().at;
  renderer_ = &world.GetSystem<Renderer>();
#if defined(__EMSCRIPTEN__)
  renderer_->SetDrawsAreShown(true);  // the page shows the canvas as each frame leaves it
#endif
  if (bracket) renderEnded_ = &world.GetSystem<RenderEnds>().at;
  if (config_.showStats) ToggleStats(world);
  device_.SetReportedGraphicsMemoryMB(Renderer::QueryGraphicsMemoryMB());
  UpdateSizes(world);
  return renderer_->ok();
}

void App::UpdateSizes(World& world) {
  // Phones report up to 3 or 4 pixels to the point: past 2 the cost grows and nobody sees it;
  // a software rasteriser pays for every pixel on the processor, so it draws one to the point.
  surface_.FollowPage(renderer_ != nullptr && renderer_->software() ? 1.0f : 2.0f);
  const glm::ivec2 drawable = surface_.drawableSize();
  bridge_.SetSizes(glm::vec2(surface_.windowSize()), glm::vec2(drawable));
  world.GetSystem<Overlay2D>().screenSize = glm::vec2(drawable);
  device_.SetSafeInsets(config_.safeInsets ? *config_.safeInsets : DisplayInsets());
  if (renderer_ != nullptr) renderer_->SetOutputSize(drawable);
}

glm::vec4 App::DisplayInsets() const {
#if defined(__EMSCRIPTEN__)
  return WebPage::SafeInsets();  // the page fills the screen; its safe area says what is covered
#endif
  SDL_Window* window = surface_.window();
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    return glm::vec4(0.0f);
  }
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect full, usable;
  if (display < 0 || SDL_GetDisplayBounds(display, &full) != 0 ||
      SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return glm::vec4(0.0f);
  }
  const glm::vec2 toPixels =
      glm::vec2(surface_.drawableSize()) / glm::max(glm::vec2(surface_.windowSize()), glm::vec2(1));
  const glm::vec4 insets(usable.x - full.x, usable.y - full.y,
                         (full.x + full.w) - (usable.x + usable.w),
                         (full.y + full.h) - (usable.y + usable.h));
  return glm::max(insets, glm::vec4(0.0f)) * glm::vec4(toPixels, toPixels);
}

void App::SetPaused(World& world, bool paused) {
  // Repeated signals stop here, so the world hears of a change once.
  if (paused == paused_) return;
  paused_ = paused;
  world.SetApplicationPaused(paused);
  // The system may end a backgrounded app without a word: what was saved goes to disk now.
  if (paused) SettingsStore::Current().Finish();
}

bool App::PumpEvents(World& world) {
  Input& input = world.GetSystem<Input>();
  SDL_Event event;
  bool keepRunning = true;
  while (SDL_PollEvent(&event) != 0) {
    // Plugged in (or present at start) and pulled out while the game runs.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
      if (SDL_GameControllerOpen(event.cdevice.which) != nullptr) Log::Info("Gamepad connected");
      continue;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
        SDL_GameControllerClose(pad);
        Log::Info("Gamepad disconnected");
      }
    }
    // A window shown again may hold anything until the next frame presented.
    const bool shownAgain =
        event.type == SDL_APP_DIDENTERFOREGROUND ||
        (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                           event.window.event == SDL_WINDOWEVENT_RESTORED));
    if (shownAgain && renderer_ != nullptr) renderer_->ShowAgain();
    switch (bridge_.Handle(event, input)) {
      case AppSignal::Quit:
        keepRunning = false;
        break;
      case AppSignal::Pause:
        SetPaused(world, true);
        break;
      case AppSignal::Resume:
        SetPaused(world, false);
        break;
      case AppSignal::Resize:
        UpdateSizes(world);
        break;
      case AppSignal::ToggleFullscreen:
        surface_.ToggleFullscreen();
        UpdateSizes(world);
        break;
      case AppSignal::ToggleStats:
        ToggleStats(world);
        break;
      case AppSignal::None:
        break;
    }
  }
  return keepRunning;
}

void App::Pace(double frameStartSeconds) {
  const int fps = device_.targetFrameRate();
#if defined(__EMSCRIPTEN__)
  (void)frameStartSeconds;
  return;  // the page's animation frames pace it (PageFrame)
#endif
  if (config_.offscreen || fps <= 0) return;
  const double budget = 1.0 / fps;
  const double spent = NowSeconds() - frameStartSeconds;
  // Vsync already waits on most screens; this holds the rate on fast or unsynced ones.
  if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

bool App::Step(World& world, float deltaSeconds, bool capture) {
  const double start = NowSeconds();
  if (!PumpEvents(world)) return false;
  if (device_.screenNeverSleeps() != screenSaverOff_) {
    screenSaverOff_ = device_.screenNeverSleeps();
    if (screenSaverOff_) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  UpdateSizes(world);
  const double frameStart = NowSeconds();
  world.Frame(deltaSeconds);
  if (capture && renderer_ != nullptr) lastFrame_ = renderer_->ReadPixels();
  const double worldDone = NowSeconds();
  // A frame that changed nothing on screen is not presented: the window keeps its picture, and
  // the pacing below holds the rate.
  if (renderer_ == nullptr || renderer_->presented()) surface_.Swap();
  const double end = NowSeconds();
  frameStats_.Add(end - frameStart);
  worldStats_.Add(worldDone - frameStart);
  swapStats_.Add(end - worldDone);
  const double render =
      renderBegan_ != nullptr ? std::max(*renderEnded_ - *renderBegan_, 0.0) : 0.0;
  renderStats_.Add(render);
  slowest_.Add(Time::frameCount, end - frameStart, worldDone - frameStart, render);
  recent_.Add(end - frameStart);
  FeedOverlay(world, end);
  Pace(start);
  return !device_.quitRequested();
}

void App::ToggleStats(World& world) {
  StatsOverlay& overlay = world.GetSystem<StatsOverlay>();
  overlay.Toggle();
  overlayFedAt_ = -1.0;  // fresh figures at once
}

// A few times a second is enough to read, and keeps the text's layout out of most frames.
void App::FeedOverlay(World& world, double now) {
  StatsOverlay* overlay = world.FindSystem<StatsOverlay>();
  if (overlay == nullptr || !overlay->visible) return;
  if (overlayFedAt_ >= 0.0 && now - overlayFedAt_ < 0.25) return;
  overlayFedAt_ = now;
  StatsOverlay::Figures f;
  f.medianMs = recent_.Quantile(0.5) * 1000.0;
  f.p99Ms = recent_.Quantile(0.99) * 1000.0;
  f.maxMs = recent_.max() * 1000.0;
  f.objects = world.objectCount();
  if (const PhysicsWorld* physics = world.FindSystem<PhysicsWorld>())
    f.colliders = physics->colliderCount();
  if (renderer_ != nullptr) f.drawCalls = renderer_->stats().drawCalls;
  f.memoryMiB = FrameStats::CurrentMemoryMiB();
  f.peakMiB = std::max(FrameStats::PeakMemoryMiB(), f.memoryMiB);  // the kernel's peak may lag
  overlay->SetFigures(f);
}

int App::Run(World& world, int frames, bool capture) {
#if defined(__EMSCRIPTEN__)
  if (!config_.offscreen && frames < 0) RunInPage(world);
#endif
  FrameClock clock =
      config_.fixedStep > 0.0f ? FrameClock::Fixed(config_.fixedStep) : FrameClock::Realtime();
  int done = 0;
  while (frames < 0 || done < frames) {
    const bool last = frames >= 0 && done == frames - 1;
    const bool keepRunning = Step(world, clock.Next(), capture && last);
    ++done;
    if (!keepRunning) break;
  }
  return done;
}

int App::WatchEvent(void* self, SDL_Event* event) {
  App& app = *static_cast<App*>(self);
  if (app.pageWorld_ == nullptr) return 1;
  const bool away =
      event->type == SDL_APP_TERMINATING ||
      (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_HIDDEN ||
                                          event->window.event == SDL_WINDOWEVENT_FOCUS_LOST));
  // Between frames, at once: a hidden page may run no frame again, and a closing one none.
  if (away) app.SetPaused(*app.pageWorld_, true);
  return 1;
}

#if defined(__EMSCRIPTEN__)

void App::PageFrame(void* self) {
  App& app = *static_cast<App*>(self);
  static FrameClock clock = FrameClock::Realtime();
  const double now = NowSeconds();
  // A 120 Hz screen calls twice as often as a 60 fps target wants.
  const int fps = app.device_.targetFrameRate();
  if (fps > 0 && app.pageFrameAt_ >= 0.0 && now - app.pageFrameAt_ < 1.0 / fps - 0.004) return;
  const bool first = app.pageFrameAt_ < 0.0;
  app.pageFrameAt_ = now;
  if (!app.Step(*app.pageWorld_, clock.Next())) {
    SettingsStore::Current().Finish();
    emscripten_cancel_main_loop();
    return;
  }
  if (first) WebPage::FirstFrameDrawn();
}

void App::RunInPage(World& world) {
  pageWorld_ = &world;
  SDL_AddEventWatch(&App::WatchEvent, this);
  // Throws past the caller to hand the thread to the browser; the caller's objects stay alive.
  emscripten_set_main_loop_arg(&App::PageFrame, this, 0, 1);
}

#endif

}  // namespace engine
