/*
 * Turns the text of a damaged settings file back into something usable. Decoding has to come
 * first, because the salvage compares single bytes with quotes, braces and commas. The salvage
 * walks the top-level object member by member, finds where a value ends without parsing it, and
 * hands only that slice to the JSON parser, so a broken member does not end the walk. Nothing is
 * kept between calls.
 */
#include "engine/platform/SettingsFile.h"

#include <cstdint>

#include "engine/core/JsonGuard.h"

namespace engine {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the value starting at `at` ends: the first ',' '}' ']' or line break outside any string
// and bracket, or the text's size when it runs to the end (cut short).
size_t ValueEnd(std::string_view text, size_t at) {
  // Counts open brackets without telling '[' from '{', since the parser judges the slice later. A
  // line break at depth 0 ends a value, so a missing comma does not make it swallow the member on
  // the next line.
  int depth = 0;
  for (size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = JsonGuard::StringEnd(text, i);
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;
      --depth;
    } else if (depth == 0 && (c == ',' || c == '\n')) {
      return i;
    }
  }
  return text.size();
}

// The place to try the next member after a broken one: past the next ',' or line break.
size_t Resync(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == ',' || text[i] == '\n') return i + 1;
  }
  return text.size();
}

// Writes one code point as one to four bytes, with six bits in each byte after the first: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool SettingsFile::DecodeUtf16(std::string& text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() < 2) return false;
  bool little = false;
  size_t start = 0;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    little = true;
    start = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    start = 2;
  } else if (text.size() % 2 == 0 && byte(0) != 0 && byte(1) == 0) {
    // No mark, but an ASCII character with its zero byte second means the low byte comes first.
    // The next case is the mirror image and needs no change to the defaults.
    little = true;
  } else if (text.size() % 2 == 0 && byte(0) == 0 && byte(1) != 0) {
  } else {
    return false;
  }
  std::string out;
  out.reserve(text.size() / 2);
  const auto unit = [&](size_t i) -> std::uint32_t {
    return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
  };
  for (size_t i = start; i + 1 < text.size(); i += 2) {
    std::uint32_t code = unit(i);
    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high half without its low half
    // becomes U+FFFD, and the unit after it is then decoded on its own.
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < text.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        code = 0xFFFD;
      }
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  text = std::move(out);
  return true;
}

// In {"a":1,"b":NaN,"c":3} the slice NaN does not parse, `dropped` becomes 1 and the scan resumes
// after the comma, so a and c are returned. A key met twice keeps its later value.
nlohmann::json SettingsFile::Salvage(std::string_view text, int maxDepth, int& dropped) {
  dropped = 0;
  nlohmann::json members = nlohmann::json::object();
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i == text.size() || text[i] != '{') return members;
  ++i;
  while (i < text.size()) {
    while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) ++i;
    if (i == text.size() || text[i] == '}') break;
    const size_t keyEnd = text[i] == '"' ? JsonGuard::StringEnd(text, i) : text.size();
    if (keyEnd == text.size()) {
      ++dropped;
      // Resync returns at least i + 1 here, so the loop advances even over junk.
      i = Resync(text, i);
      continue;
    }
    nlohmann::json key = nlohmann::json::parse(text.substr(i, keyEnd + 1 - i), nullptr, false);
    size_t at = keyEnd + 1;
    while (at < text.size() && IsSpace(text[at]) && text[at] != '\n') ++at;
    if (!key.is_string() || at == text.size() || text[at] != ':') {
      ++dropped;
      i = Resync(text, keyEnd + 1);
      continue;
    }
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    const size_t end = ValueEnd(text, at);
    // A value that runs to the very end of the text was cut short, even when what is left of it
    // reads (120 cut to 12).
    const std::string_view value = text.substr(at, end - at);
    nlohmann::json parsed;
    if (end < text.size() && JsonGuard::Depth(value, maxDepth) <= maxDepth) {
      parsed = nlohmann::json::parse(value, nullptr, false);
    } else {
      parsed = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (parsed.is_discarded()) {
      ++dropped;
      i = Resync(text, end);
      continue;
    }
    members[key.get<std::string>()] = std::move(parsed);
    i = end;
    if (i < text.size() && (text[i] == '}' || text[i] == ']')) break;
  }
  return members;
}

}  // namespace engine
