/*
 * Stands in for the real device by answering from public fields, which a test sets before the code
 * under test runs and reads afterwards. Nothing reaches the system: each service call only changes
 * a counter, a flag or a list.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Device.h"

namespace engine {

// A device for tests: hardware figures are fields, services are counted and remembered.
class FakeDevice : public Device {
 public:
  int processorMHz = 2000;
  int systemMB = 4096;
  int graphicsMB = 1024;
  bool internet = true;

  int vibrations = 0;
  int collections = 0;
  std::vector<std::string> openedUrls;
  bool quit = false;
  int frameRate = 60;
  bool neverSleeps = false;

  int processorFrequencyMHz() const override { return processorMHz; }
  int systemMemoryMB() const override { return systemMB; }
  int graphicsMemoryMB() const override { return graphicsMB; }
  bool isInternetReachable() const override { return internet; }
  void Vibrate() override { ++vibrations; }
  bool OpenUrl(std::string_view url) override {
    // Applies the same check as a real device, so a refused address returns false and leaves
    // openedUrls unchanged; a test can therefore check refusals as well as openings.
    if (!IsSafeStoreUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
  }
  void Quit() override { quit = true; }
  bool quitRequested() const override { return quit; }
  void CollectMemory() override { ++collections; }
  void SetTargetFrameRate(int fps) override { frameRate = fps; }
  int targetFrameRate() const override { return frameRate; }
  void SetScreenNeverSleeps(bool never) override { neverSleeps = never; }
  bool screenNeverSleeps() const override { return neverSleeps; }
};

}  // namespace engine
