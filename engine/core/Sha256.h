#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The SHA-256 digest of a byte string: names exact file contents (a file checked once at build
// time is known again by its bytes, and any edit gives another name).
struct Sha256 {
  static std::array<std::uint8_t, 32> Digest(std::string_view bytes);
  // The digest as 64 lower-case hex digits.
  static std::string Hex(std::string_view bytes);
};

}  // namespace engine
