#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Checks on JSON text that comes from outside, made before it is parsed. The parser copes with
// any nesting, but printing and copying a parsed tree recurse, so a deep file must be refused
// up front; and one number too large for a double fails the whole parse.
struct JsonGuard {
  // Deepest nesting of arrays and objects in `text`; stops counting once past `limit`.
  static int Depth(std::string_view text, int limit);

  // Replaces every number that does not fit a double (1e400) by null, padded with blanks so
  // offsets stay put. Returns how many were replaced.
  static int NullOverflowingNumbers(std::string& text);

  // Index of the quote that closes the string opened at `open`, or the text's size when it never
  // closes; escaped quotes are skipped.
  static size_t StringEnd(std::string_view text, size_t open);

  static bool IsValidUtf8(std::string_view text);
  // Each byte that is not part of a well-formed sequence becomes U+FFFD.
  static std::string RepairUtf8(std::string_view text);
};

}  // namespace engine
