#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class World;
}  // namespace engine

namespace game {

class AdvertService;

// The app's first scene "Loading": the loading screen with its bar "ImageFill", GameManager
// carrying the music and sound managers into the gameplay scene, the two analytics loggers on
// their local services and the advert adapter.
namespace LoadingScene {

inline constexpr const char* kName = "Loading";
// The local analytics services' record, in the data folder.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

struct Config {
  // Where the analytics services write; empty: next to the settings file (nowhere when the
  // settings are kept in memory only).
  std::filesystem::path analyticsFile;
  bool analyticsToLog = false;  // each record also as an information line (where no file is read)
  bool withAudio = true;
  std::shared_ptr<AdvertService> advertService;  // empty: the desktop stand-in
};

void Register(engine::World& world, Config config = {});
void Build(engine::World& world, const Config& config);

}  // namespace LoadingScene
}  // namespace game
