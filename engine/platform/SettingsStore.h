#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The persistent key-value store: ints, floats and strings by key, kept in one JSON file.
// Writes go to memory; Flush writes the file atomically (temporary file, sync, rename) so a crash
// mid-write keeps the previous file. After each successful write the same text is written, in the
// same way, as the backup "<name>.backup". A damaged file (not JSON, cut short, nested deeper than
// kMaxDepth, larger than kMaxFileBytes) is logged and kept aside as "<name>.corrupt-N"; the store
// starts from the backup, with every member of the damaged file that still reads on its own added,
// so the player loses at most what the damage destroyed. A number too large for a double costs
// only its own value. A file that exists but cannot be read (no permission, a folder, a FIFO, a
// link to nothing) is never overwritten: the store plays from memory (from the backup when it
// reads), says why once, and writes nothing. Neither does a store whose folder another running
// process holds: the folder is locked while a store has it. A stored value of another type is read
// as the number it holds (1234.0 or "1234" for an int, clamped to the type's range) or else as the
// default, and either is logged once, naming the key and the value. Keys and texts that are not
// UTF-8 are repaired.
//
// Writing: each write goes to a temporary file named for this process, is synced, renamed over
// the file, and the folder is synced, so two processes never share a temporary file and a crash
// keeps the old file or the new one. Temporary files left by dead processes are removed on load.
// Once StartBackgroundWrites is called, Flush only marks the store: EndFrame (once a frame) hands
// what changed during the frame to a writer thread as one write, so the frame never waits for
// the disk and never copies the whole store. Changes are written in order, and changes that wait
// while a write is under way go out together in the next one. Finish (also run by the destructor)
// writes whatever is pending and waits for it: on exit and before the app goes to the background.
class SettingsStore {
 public:
  using Observer = std::function<void(const std::string& key, const nlohmann::json& value)>;

  static constexpr int kMaxDepth = 32;
  // Far above anything the game writes; the bound keeps a hostile file from costing gigabytes.
  static constexpr std::size_t kMaxFileBytes = 2u << 20;

  SettingsStore();  // memory only: Flush writes nothing
  // Memory only, starting from a copy of another store's values (see values()).
  static std::unique_ptr<SettingsStore> MemoryCopy(const nlohmann::json& values);
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the game uses; a memory-only store until one is installed.
  static SettingsStore& Current();
  static void Install(SettingsStore* store);     // nullptr restores the memory-only store
  static std::filesystem::path DefaultFolder();  // per-user data folder

  // Reads of `key` as an int, in every store of the process, are kept within [low, high]: a stored
  // value outside reads as the nearest bound, logged once. For values that feed arithmetic, so a
  // hand-edited 2147483647 cannot overflow what is computed from it.
  static void SetIntRange(std::string_view key, int low, int high);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Written at once: returns false (and logs) when the file cannot be written; the values stay in
  // memory. With background writes: always true; a failed write is logged at a later EndFrame.
  bool Flush();

  void StartBackgroundWrites();
  void EndFrame();
  // Returns false when a write since the last Finish failed.
  bool Finish();
  bool backgroundWrites() const { return writer_ != nullptr; }
  // Why the last write (or every write, when they are refused) did not reach the disk; empty once
  // it did. Read after Finish for the final answer.
  std::string lastWriteError() const;
  // Set when this store never writes its file (unreadable, or its folder held by another process).
  const std::string& writesRefused() const { return refused_; }
  std::filesystem::path backupFile() const;

  const std::filesystem::path& file() const { return file_; }
  const nlohmann::json& values() const { return values_; }
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  void Load();
  int StoredInt(const nlohmann::json& value, const std::string& key, int defaultValue) const;
  void LockFolder();
  void ReportWriteError(const std::string& error);
  void Set(std::string_view key, nlohmann::json value);
  // Logs a read that did not find the type it asked for, once per key until it is written.
  void ReportRead(const std::string& key, const nlohmann::json& value,
                  const std::string& outcome) const;
  std::string Where() const;
  void RemoveStaleTemporaries(const std::filesystem::path& file) const;

  struct Writer;
  // One change handed to the writer: every key dropped, or one key set (or removed).
  struct Change {
    bool clear = false;
    std::string key;
    std::optional<nlohmann::json> value;
  };
  std::vector<Change> TakeChanges();

  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  Observer observer_;
  mutable std::set<std::string, std::less<>> reported_;
  std::unique_ptr<Writer> writer_;
  bool flushPending_ = false;
  std::set<std::string, std::less<>> changed_;  // keys changed since the writer last heard
  bool cleared_ = false;
  std::string refused_;
  std::string lastError_;  // the last write error logged, so a repeated one is logged once
  int lockFd_ = -1;
};

}  // namespace engine
