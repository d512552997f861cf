/*
 * Gathers frame times in three ways: a thinned record of the whole run, a short list of the
 * slowest frames, and a ring of the latest ones. The record and the ring share one quantile
 * routine, which works on unsorted samples. Process memory is read from the operating system, with
 * 0 as the answer where no figure can be had.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void FrameStats::Add(double seconds) {
  ++count_;
  max_ = std::max(max_, seconds);
  // The count and maximum above take in every frame; only the stored samples are thinned, so the
  // maximum stays exact.
  if (count_ % stride_ != 0) return;
  if (samples_.size() == kMaxSamples) {
    // Halve what is kept; the quantiles of a long run barely move.
    size_t kept = 0;
    // Keeping the odd positions shrinks 65536 samples to 32768 that still span the whole run;
    // doubling the stride then spaces new samples like the kept ones.
    for (size_t i = 1; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    stride_ *= 2;
  }
  samples_.push_back(static_cast<float>(seconds));
}

namespace {

// Takes its samples by value because nth_element reorders them, and the ring relies on its order.
double QuantileOf(std::vector<float> sorted, double q) {
  if (sorted.empty()) return 0.0;
  const double clamped = std::clamp(q, 0.0, 1.0);
  // Nearest rank, counted from 1: 10 samples at q 0.95 give ceil(9.5) = 10, so index 9; q 0 gives
  // rank 0, which maps to index 0.
  const size_t at = static_cast<size_t>(std::ceil(clamped * static_cast<double>(sorted.size())));
  const size_t index = at == 0 ? 0 : at - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index),
                   sorted.end());
  return sorted[index];
}

}  // namespace

double FrameStats::Quantile(double q) const {
  return QuantileOf(samples_, q);
}

void SlowestFrames::Add(long frame, double seconds, double worldSeconds, double renderSeconds) {
  if (keep_ == 0 || (frames_.size() == keep_ && seconds <= frames_.back().seconds)) return;
  // The list runs in descending order, so the comparison is reversed; a tie goes after the frames
  // already there.
  const auto at = std::upper_bound(frames_.begin(), frames_.end(), seconds,
                                   [](double s, const SlowFrame& f) { return s > f.seconds; });
  frames_.insert(at, {frame, seconds, worldSeconds, renderSeconds});
  if (frames_.size() > keep_) frames_.pop_back();
}

void FrameWindow::Add(double seconds) {
  if (samples_.size() < capacity_) {
    samples_.push_back(static_cast<float>(seconds));
    return;
  }
  samples_[next_] = static_cast<float>(seconds);
  next_ = (next_ + 1) % capacity_;
}

double FrameWindow::Quantile(double q) const {
  return QuantileOf(samples_, q);
}

double FrameWindow::max() const {
  return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

double FrameStats::PeakMemoryMiB() {
#if defined(__unix__) || defined(__APPLE__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
#if defined(__APPLE__)
  return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes there
#else
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
#endif
#else
  return 0.0;
#endif
}

double FrameStats::CurrentMemoryMiB() {
#if defined(__linux__)
  // Second field of statm: resident pages.
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0.0;
  unsigned long size = 0, resident = 0;
  const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
  std::fclose(file);
  if (!read) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
#else
  return 0.0;
#endif
}

}  // namespace engine
