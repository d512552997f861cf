/*
 * Draws from one shared generator that starts with a fixed seed, so results depend on the order of
 * calls across the program.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(12345u);
  return generator;
}

void Random::Seed(uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
  return dist(Generator());
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace engine
