#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seeded generator every random choice goes through, so a run repeats with its seed.
class Random {
 public:
  static void Seed(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);  // an empty range returns min
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // 0..1 inclusive
  static std::mt19937& Generator();
};

}  // namespace engine
