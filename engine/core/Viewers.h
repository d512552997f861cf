#pragma once

#include <atomic>

namespace engine {

// Renderers alive in the process, counted in and out by each renderer. With none, nothing of any
// world is ever seen (a headless run), so work done only for the picture (a pick-up's spin, a
// figure's pose) can wait for one. Such work must follow from the state alone, so that the first
// frame drawn shows what it would have shown anyway.
class Viewers {
 public:
  static bool Any() { return live_.load(std::memory_order_relaxed) > 0; }
  static void Count(int change) { live_.fetch_add(change, std::memory_order_relaxed); }

 private:
  static inline std::atomic<int> live_{0};
};

}  // namespace engine
