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
  // Resident size now, in MiB (0 where the system does not say).
  static double CurrentMemoryMiB();

 private:
  static constexpr size_t kMaxSamples = 1 << 16;
  std::vector<float> samples_;
  size_t count_ = 0;
  size_t stride_ = 1;  // keep one sample in stride_ once the bound is hit
  double max_ = 0.0;
};

// The few slowest frames of a run, slowest first, with how much of each was the world's own frame
// (the rest is the buffer swap: the driver and the display server).
struct SlowFrame {
  long frame = 0;
  double seconds = 0.0;
  double worldSeconds = 0.0;
  double renderSeconds = 0.0;  // of the world's frame, its render phase (the GL calls)
};

class SlowestFrames {
 public:
  explicit SlowestFrames(size_t keep = 5) : keep_(keep) {}
  void Add(long frame, double seconds, double worldSeconds, double renderSeconds = 0.0);
  const std::vector<SlowFrame>& frames() const { return frames_; }

 private:
  size_t keep_;
  std::vector<SlowFrame> frames_;
};

// The last `capacity` frame times, for figures that follow the game as it goes.
class FrameWindow {
 public:
  explicit FrameWindow(size_t capacity = 240) : capacity_(capacity > 0 ? capacity : 1) {}
  void Add(double seconds);
  size_t count() const { return samples_.size(); }
  double Quantile(double q) const;  // 0 when empty
  double max() const;

 private:
  size_t capacity_;
  std::vector<float> samples_;
  size_t next_ = 0;  // the oldest sample once full
};

}  // namespace engine
