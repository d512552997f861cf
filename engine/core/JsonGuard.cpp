/*
 * Scans raw JSON text by byte, without building a tree. The depth and number passes both jump over
 * string literals through StringEnd, so brackets and digits inside quotes never count. The two
 * UTF-8 functions share SequenceLength and differ in what they do on a 0: one rejects the text,
 * the other substitutes and goes on.
 */
#include "engine/core/JsonGuard.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past a sequence cut off by the end
  // of the text.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

size_t JsonGuard::StringEnd(std::string_view text, size_t open) {
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skips the escaped character, so in "a\"b" the middle quote does not close the string. A
      // backslash at the very end just ends the loop.
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return text.size();
}

int JsonGuard::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = StringEnd(text, i);
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // Returns limit + 1 at the first bracket too deep, so a result above the limit is not the
      // full depth.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

int JsonGuard::NullOverflowingNumbers(std::string& text) {
  int replaced = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = StringEnd(text, i);
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    size_t end = i;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    // strtod needs a terminated string, which a position inside the text does not give.
    const std::string token = text.substr(i, end - i);
    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(token.c_str(), &stop);
    // Only a token that is all number and overflows; malformed ones are the parser's to report.
    if (stop == token.c_str() + token.size() && std::isinf(value) && token.size() >= 4) {
      // The size test keeps the subtraction from wrapping. For example, -1e400 has 6 characters
      // and becomes null plus 2 blanks, so the text keeps its length and `end` stays right.
      text.replace(i, token.size(), std::string("null") + std::string(token.size() - 4, ' '));
      ++replaced;
    }
    // The loop's own ++i then lands on the first character after the token.
    i = end - 1;
  }
  return replaced;
}

bool JsonGuard::IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string JsonGuard::RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Moves one byte only, so valid text after a broken sequence survives: E2 82 41 gives two
      // replacements, then A.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace engine
