#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Wall time of each frame, for the figures a run prints at its end. Keeps every sample up to a
// bound; past it, every other one, so a long window session stays small.
class FrameStats {
 public:
  void Add(double seconds);
  size_t count() const { return count_; }
  // q in [0, 1]; 0 when nothing was added.
  double Quantile(double q) const;
  double max() const { return max_; }

  // Largest resident size the process has had, in MiB (0 where the system does not say).
  static double PeakMemoryMiB();

 private:
  static constexpr size_t kMaxSamples = 1 << 16;
  std::vector<float> samples_;
  size_t count_ = 0;
  size_t stride_ = 1;  // keep one sample in stride_ once the bound is hit
  double max_ = 0.0;
};

}  // namespace engine
