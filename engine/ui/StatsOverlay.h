#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Overlay2D;

// The run's figures (frame times over the last few seconds, what the world holds, memory) drawn
// over everything, in the screen's safe top-left corner, with the game's own text. The app loop
// feeds it the figures a few times a second and toggles it (F3 on the desktop); it draws nothing
// while hidden. It lays its quads out after the UI's, so nothing covers it.
class StatsOverlay : public System {
 public:
  struct Figures {
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    size_t objects = 0;
    int colliders = 0;
    int drawCalls = 0;
    double memoryMiB = 0.0;
    double peakMiB = 0.0;
  };

  explicit StatsOverlay(World& world);

  bool visible = false;
  void Toggle() { visible = !visible; }
  void SetFigures(const Figures& figures);
  const std::vector<std::string>& lines() const { return lines_; }

  void OnLateUpdate() override;

 private:
  Overlay2D& overlay_;
  std::vector<std::string> lines_;
};

}  // namespace engine
