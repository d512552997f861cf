#pragma once

#include <string_view>
#include <vector>

namespace game {

// Integer arrays in the settings store (used for ListLevel). The value is the Base64 text of a
// type byte (1: 32-bit integers) followed by each element as 4 bytes, least significant first,
// on every host.
struct IntArrayStore {
  // Stores and flushes; false when the store could not be written.
  static bool SetIntArray(std::string_view key, const std::vector<int>& values);
  // An absent key reads as empty; a corrupt or mistyped value logs an error and reads as empty.
  static std::vector<int> GetIntArray(std::string_view key);
};

}  // namespace game
