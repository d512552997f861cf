/*
 * Packs an int vector into tagged bytes and Base64 text for the settings store, and on reading
 * checks encoding, length and tag before it builds any element.
 */
#include "game/shell/IntArrayStore.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/Base64.h"

namespace game {
namespace {

constexpr std::uint8_t kInt32ArrayTag = 1;

}  // namespace

bool IntArrayStore::SetIntArray(std::string_view key, const std::vector<int>& values) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(1 + 4 * values.size());
  bytes.push_back(kInt32ArrayTag);
  for (const int value : values) {
    // Shifting the unsigned copy takes the bytes of negative values unchanged: 258 is written as
    // 2, 1, 0, 0 and -1 as four bytes of 255.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(key, Base64::Encode(bytes));
  return store.Flush();
}

std::vector<int> IntArrayStore::GetIntArray(std::string_view key) {
  const engine::SettingsStore& store = engine::SettingsStore::Current();
  if (!store.HasKey(key)) return {};
  const auto bytes = Base64::Decode(store.GetString(key));
  if (!bytes) {
    engine::Log::Error("Corrupt preference file for " + std::string(key) + " (not Base64)");
    return {};
  }
  // An empty array is still one byte, the tag, so no bytes at all is corrupt. Two elements make 9
  // bytes, and (9 - 1) % 4 is 0. This also keeps the four-byte reads below in bounds.
  if (bytes->empty() || (bytes->size() - 1) % 4 != 0) {
    engine::Log::Error("Corrupt preference file for " + std::string(key));
    return {};
  }
  if ((*bytes)[0] != kInt32ArrayTag) {
    engine::Log::Error(std::string(key) + " is not a Int32 array");
    return {};
  }
  std::vector<int> values;
  values.reserve((bytes->size() - 1) / 4);
  for (std::size_t at = 1; at < bytes->size(); at += 4) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= std::uint32_t{(*bytes)[at + b]} << (8 * b);
    values.push_back(static_cast<int>(bits));
  }
  return values;
}

}  // namespace game
