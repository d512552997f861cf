#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The persistent key-value store: ints, floats and strings by key, kept in one JSON file.
// Writes go to memory; Flush writes the file atomically (temporary file, sync, rename) so a crash
// mid-write keeps the previous file. A corrupt file is logged, kept aside as "<name>.corrupt-N",
// and the store starts empty.
class SettingsStore {
 public:
  using Observer = std::function<void(const std::string& key, const nlohmann::json& value)>;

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

  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  Observer observer_;
};

}  // namespace engine
