#pragma once

#include <array>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class SettingsStore;
}  // namespace engine

namespace game {

// Command line of the runner executable.
struct RunnerOptions {
  // A setting written before the game starts: --set KEY=VALUE. The value is stored as an int
  // when it reads as one, else as a float, else as a string.
  struct Setting {
    std::string key;
    std::variant<int, float, std::string> value;
  };

  bool headless = false;
  int frames = -1;  // -1: run until quit
  unsigned seed = 1;
  std::string dataDir;
  std::string screenshot;  // PNG of the last frame (headless runs render offscreen for it)
  std::string scene = "Loading";
  int level = 0;  // when not 0, every level load uses this template
  std::vector<Setting> settings;
  std::string inputScript;
  std::string trace;
  bool autoplay = false;
  // Each lose panel's death replay is opened first (the bot then skips it or lets it end).
  bool watchReplay = false;
  bool stats = false;    // print frame times, counts and peak memory at exit
  bool overlay = false;  // the figures overlay (F3) shown from the first frame
  bool logAnalytics = false;  // each analytics record also as an information line of the log
  int reactionMs = 0;    // the bot's reaction time
  bool noVideo = false;  // the bot turns down the win panel's video, as a player who never watches
  int quality = -1;      // 0..6 pins the rendering quality; -1: the device check decides
  std::string panel;     // a panel template ("UI/" + panel) opened over the before-play screen
  int windowWidth = 0;   // --window WxH; 0: the default portrait window
  int windowHeight = 0;
  // --safe-area L,T,R,B: insets in pixels standing in for a phone's notch and corners.
  std::optional<std::array<int, 4>> safeArea;
  bool help = false;  // --help: print the usage and stop

  // Returns the options, or nothing with `error` set to what was wrong.
  static std::optional<RunnerOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
  static std::string Usage();
  // --help: the synopsis, then every option on a line of its own.
  static std::string Help();
  struct OptionHelp {
    const char* name;
    const char* value;  // "" for a switch
    const char* text;
  };
  static const std::vector<OptionHelp>& Options();
  static std::optional<Setting> ParseSetting(const std::string& text);

  // Writes every --set value and flushes.
  void ApplySettings(engine::SettingsStore& store) const;
};

}  // namespace game
