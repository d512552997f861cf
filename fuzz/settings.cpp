// A settings file of any bytes: loaded, read with every typed getter, written and read back.
// The files live in memory-backed storage when there is some, as a run does thousands a second.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, const std::string&) {}), true);
  (void)quiet;
  static const fs::path folder =
      (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("fuzz-settings-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "settings.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  {
    engine::SettingsStore store(file);
    for (const char* key : {"FirstPlay", "Gold", "CurrentLevel", "CurrentLevelUI", "MusicVolume",
                            "SoundVolume", "ListLevel", "LevelChoose", "IsDoneTutorial", ""}) {
      store.GetInt(key, 1);
      store.GetFloat(key, 0.5f);
      store.GetString(key, "x");
    }
    store.SetInt("Gold", store.GetInt("Gold") / 2 + 1);
    store.SetString("Name", std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    if (!store.Flush()) __builtin_trap();
    const int gold = store.GetInt("Gold");
    const engine::SettingsStore reread(file);
    if (reread.GetInt("Gold") != gold) __builtin_trap();  // what was flushed comes back
  }
  fs::remove_all(folder);
  return 0;
}
