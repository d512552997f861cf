#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace game {

// A text file of the game's data, with the name used in messages.
struct TextAsset {
  std::string name;
  std::string text;

  // Nothing (and an error line) when the file cannot be read.
  static std::optional<TextAsset> FromFile(const std::filesystem::path& path);
};

}  // namespace game
