/*
 * Reads a whole file into memory under its bare file name; a failed read is logged with its reason
 * and returned as nullopt, so callers must test the result.
 */
#include "game/data/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"

namespace game {

std::optional<TextAsset> TextAsset::FromFile(const std::filesystem::path& path) {
  std::optional<std::string> text = engine::AssetFiles::ReadText(path);
  if (!text) {
    engine::Log::Error("Cannot read data file " + engine::AssetFiles::Where(path) + " (" +
                       engine::AssetFiles::Why(path) + ")");
    return std::nullopt;
  }
  return TextAsset{path.filename().string(), std::move(*text)};
}

}  // namespace game
