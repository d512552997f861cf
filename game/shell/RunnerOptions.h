#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// Command line of the runner executable.
struct RunnerOptions {
  bool headless = false;
  int frames = -1;  // -1: run until quit
  unsigned seed = 1;
  std::string dataDir;
  std::string screenshot;  // PNG of the last frame (headless runs render offscreen for it)

  // Returns the options, or nothing with `error` set to what was wrong.
  static std::optional<RunnerOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
  static std::string Usage();
};

}  // namespace game
