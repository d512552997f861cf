// The Base64 text of a stored int array, read back as the game reads ListLevel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/Base64.h"
#include "game/shell/IntArrayStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, const std::string&) {}), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Whatever decodes encodes back to text that decodes to the same bytes.
  if (const auto bytes = game::Base64::Decode(text)) {
    const auto again = game::Base64::Decode(game::Base64::Encode(*bytes));
    if (!again || *again != *bytes) __builtin_trap();
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();  // memory only
  store.SetString("ListLevel", text);
  const std::vector<int> values = game::IntArrayStore::GetIntArray("ListLevel");
  if (!values.empty()) {
    game::IntArrayStore::SetIntArray("ListLevel", values);
    if (game::IntArrayStore::GetIntArray("ListLevel") != values) __builtin_trap();
  }
  store.DeleteAll();
  return 0;
}
