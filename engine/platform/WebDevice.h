#pragma once

#include <string_view>

#include "engine/platform/DesktopDevice.h"

namespace engine {

#if defined(__EMSCRIPTEN__)

// The device as a browser describes it. A page learns no clock rate, so the processor figure
// stands for the cores it is given: four or more count as a fast phone's processor, fewer as a
// slow one's (the quality check's threshold). Memory is what the browser says (it rounds and
// caps it); where it says nothing, the desktop's fallback. The graphics figure comes from the
// renderer as on the desktop: none for a software WebGL.
class WebDevice : public DesktopDevice {
 public:
  static constexpr int kFastProcessorMHz = 2000;
  static constexpr int kSlowProcessorMHz = 1600;
  static constexpr int kFastCores = 4;

  int processorFrequencyMHz() const override;
  int systemMemoryMB() const override;
  bool isInternetReachable() const override;
  void Vibrate() override;
  bool OpenUrl(std::string_view url) override;
  // A page cannot close its own tab: the game stays where it is.
  void Quit() override;
  void CollectMemory() override {}

  // The figures the browser reported (0: it did not say), for the log.
  static int ReportedCores();
  static int ReportedMemoryMB();
};

using PlatformDevice = WebDevice;

#else

using PlatformDevice = DesktopDevice;

#endif

}  // namespace engine
