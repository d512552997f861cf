#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The persistent key-value store: ints, floats and strings by key, kept in one JSON file.
// Writes go to memory; Flush writes the file atomically (temporary file, sync, rename) so a crash
// mid-write keeps the previous file. A corrupt file (or one nested deeper than kMaxDepth) is
// logged, kept aside as "<name>.corrupt-N", and the store starts empty; a number too large for a
// double costs only its own value. A stored value of another type is read as the number it holds
// (1234.0 or "1234" for an int, clamped to the type's range) or else as the default, and either
// is logged once, naming the key and the value. Keys and texts that are not UTF-8 are repaired.
class SettingsStore {
 public:
  using Observer = std::function<void(const std::string& key, const nlohmann::json& value)>;

  static constexpr int kMaxDepth = 32;

  SettingsStore() = default;  // memory only: Flush writes nothing
  explicit SettingsStore(std::filesystem::path file);

  // The store the game uses; a memory-only store until one is installed.
  static SettingsStore& Current();
  static void Install(SettingsStore* store);     // nullptr restores the memory-only store
  static std::filesystem::path DefaultFolder();  // per-user data folder

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Returns false (and logs) when the file cannot be written; the values stay in memory.
  bool Flush();

  const std::filesystem::path& file() const { return file_; }
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  void Load();
  void Set(std::string_view key, nlohmann::json value);
  // Logs a read that did not find the type it asked for, once per key until it is written.
  void ReportRead(const std::string& key, const nlohmann::json& value,
                  const std::string& outcome) const;
  std::string Where() const;

  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  Observer observer_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
