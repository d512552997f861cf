#pragma once

#include <string_view>

#include "engine/platform/Device.h"

namespace engine {

// The device on Linux (and the base of the phone port): hardware facts from the system, store
// pages through SDL, vibration as a gamepad rumble or a log line.
class DesktopDevice : public Device {
 public:
  static constexpr int kFallbackProcessorMHz = 2000;
  static constexpr int kFallbackSystemMemoryMB = 4096;
  static constexpr int kFallbackGraphicsMemoryMB = 512;

  int processorFrequencyMHz() const override;
  int systemMemoryMB() const override;
  int graphicsMemoryMB() const override;
  bool isInternetReachable() const override;

  void Vibrate() override;
  bool OpenUrl(std::string_view url) override;
  void Quit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }
  void CollectMemory() override;

  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void SetScreenNeverSleeps(bool never) override { screenNeverSleeps_ = never; }
  bool screenNeverSleeps() const override { return screenNeverSleeps_; }

  // The renderer reports what the driver says (negative: it did not say).
  void SetReportedGraphicsMemoryMB(int mb) { reportedGraphicsMB_ = mb; }

 private:
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
  bool screenNeverSleeps_ = true;
  int reportedGraphicsMB_ = -1;
};

}  // namespace engine
