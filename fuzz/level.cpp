// A level file of any bytes, through the field reader, the placement checks and the route search.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/content/level/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, const std::string&) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::LevelLoadResult result = game::ParseLevel(text, "fuzz.json");
  if (result.level.has_value() == !result.errors.empty()) __builtin_trap();
  return 0;
}
