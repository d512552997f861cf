#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// Sums of gold and rewards stop at the ends of an int instead of wrapping round: a balance near
// the top stays at the top.
inline int SaturatingAdd(int a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) +
                           std::clamp<std::int64_t>(b, std::numeric_limits<int>::min() * 2LL,
                                                    std::numeric_limits<int>::max() * 2LL);
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace game
