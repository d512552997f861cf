#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace engine {

void FrameStats::Add(double seconds) {
  ++count_;
  max_ = std::max(max_, seconds);
  if (count_ % stride_ != 0) return;
  if (samples_.size() == kMaxSamples) {
    // Halve what is kept; the quantiles of a long run barely move.
    size_t kept = 0;
    for (size_t i = 1; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    stride_ *= 2;
  }
  samples_.push_back(static_cast<float>(seconds));
}

double FrameStats::Quantile(double q) const {
  if (samples_.empty()) return 0.0;
  std::vector<float> sorted = samples_;
  const double clamped = std::clamp(q, 0.0, 1.0);
  const size_t at = static_cast<size_t>(std::ceil(clamped * static_cast<double>(sorted.size()))) ;
  const size_t index = at == 0 ? 0 : at - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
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

}  // namespace engine
