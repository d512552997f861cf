#include "game/data/TextAsset.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

std::optional<TextAsset> TextAsset::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("Cannot read data file " + path.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    engine::Log::Error("Cannot read data file " + path.string());
    return std::nullopt;
  }
  return TextAsset{path.filename().string(), text.str()};
}

}  // namespace game
