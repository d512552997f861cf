#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// What the game asks of the phone or computer it runs on. The App installs a desktop
// implementation; tests install a FakeDevice. Without either, a quiet desktop device answers.
class Device {
 public:
  virtual ~Device() = default;

  static Device& Current();
  static void Install(Device* device);  // nullptr restores the default

  // Hardware, in MHz and MB; each falls back to a sane figure where the platform will not say.
  virtual int processorFrequencyMHz() const = 0;
  virtual int systemMemoryMB() const = 0;
  virtual int graphicsMemoryMB() const = 0;
  virtual bool isInternetReachable() const = 0;

  // App services.
  virtual void Vibrate() = 0;
  // Opens an app-store or web page. Only store and https addresses without spaces or control
  // characters are opened; anything else is logged and refused. Returns whether it was opened.
  virtual bool OpenUrl(std::string_view url) = 0;
  virtual void Quit() = 0;
  virtual bool quitRequested() const = 0;
  virtual void CollectMemory() = 0;  // a full, blocking clean-up of freed memory

  // Frame pacing and screen, read by the App every frame.
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual int targetFrameRate() const = 0;
  virtual void SetScreenNeverSleeps(bool never) = 0;
  virtual bool screenNeverSleeps() const = 0;

  // The check OpenUrl applies, shared by every implementation.
  static bool IsSafeStoreUrl(std::string_view url);

  // The part of the screen clear of a notch or rounded corners, as insets from each edge in
  // window pixels: left, top, right, bottom. Zero where the platform says nothing.
  glm::vec4 safeInsets() const { return safeInsets_; }
  void SetSafeInsets(glm::vec4 insets) { safeInsets_ = glm::max(insets, glm::vec4(0.0f)); }

 private:
  glm::vec4 safeInsets_{0.0f};
};

}  // namespace engine
