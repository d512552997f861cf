/*
 * Runs the game world for a set number of fixed-step frames, then exits; the random seed and
 * settings store are set up before the world is built.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/RunnerOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = game::RunnerOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "runner: %s\n%s", error.c_str(), game::RunnerOptions::Usage().c_str());
    return 2;
  }

  engine::Random::Seed(options->seed);
  const std::filesystem::path folder = options->dataDir.empty()
                                           ? engine::SettingsStore::DefaultFolder()
                                           : std::filesystem::path(options->dataDir);
  engine::SettingsStore store(folder / "settings.json");
  engine::SettingsStore::Install(&store);

  engine::World world;
  engine::FrameClock clock = engine::FrameClock::Fixed(1.0f / 60.0f);
  // A negative count falls back to 60 frames, one second of game time at the 1/60 step; 0 runs
  // none.
  const int frames = options->frames < 0 ? 60 : options->frames;
  for (int i = 0; i < frames; ++i) world.Frame(clock.Next());

  // The installed pointer refers to a local, so it is cleared before the store goes out of scope.
  engine::SettingsStore::Install(nullptr);
  return 0;
}
