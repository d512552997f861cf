#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reading back the settings store's text when it was damaged by a full disk, a bad block or a
// hand edit.
struct SettingsFile {
  // UTF-16 text (with a byte-order mark, or plain ASCII with every other byte zero) as UTF-8;
  // returns false and leaves `text` alone when it is not UTF-16. A UTF-8 byte-order mark is
  // dropped either way.
  static bool DecodeUtf16(std::string& text);

  // Every top-level member of a damaged JSON object that still reads on its own: a member whose
  // value is cut short, malformed (NaN, 0x10, .5), nested deeper than `maxDepth` or whose key is
  // broken is left out, and the members after it are still read. `dropped` counts what was left
  // out. Not an object at all: an empty result.
  static nlohmann::json Salvage(std::string_view text, int maxDepth, int& dropped);
};

}  // namespace engine
