#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Standard Base64 (RFC 4648 alphabet, '=' padding).
struct Base64 {
  static std::string Encode(const std::vector<std::uint8_t>& bytes);
  // Nothing when the text is not well-formed Base64 (bad character, length or padding).
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace game
