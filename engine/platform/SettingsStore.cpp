#include "engine/platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

SettingsStore& MemoryStore() {
  static SettingsStore store;
  return store;
}

SettingsStore* gInstalled = nullptr;

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  for (int i = 1;; ++i) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt-" + std::to_string(i);
    if (!std::filesystem::exists(candidate)) return candidate;
  }
}

bool WriteAndSync(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

SettingsStore& SettingsStore::Current() {
  return gInstalled != nullptr ? *gInstalled : MemoryStore();
}

void SettingsStore::Install(SettingsStore* store) {
  gInstalled = store;
}

std::filesystem::path SettingsStore::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "laneblade";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "laneblade";
  }
  return std::filesystem::current_path() / "userdata";
}

void SettingsStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in.bad() && !parsed.is_discarded() && parsed.is_object()) {
    values_ = std::move(parsed);
    return;
  }
  const std::filesystem::path aside = FreeAsideName(file_);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error("Settings file " + file_.string() + " is unreadable and could not be kept aside (" +
               ec.message() + "); starting from defaults");
  } else {
    Log::Error("Settings file " + file_.string() + " is unreadable; kept as " + aside.string() +
               ", starting from defaults");
  }
  values_ = nlohmann::json::object();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void SettingsStore::Set(std::string_view key, nlohmann::json value) {
  values_[std::string(key)] = value;
  if (observer_) observer_(std::string(key), value);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  // Stored as a float even when whole, so it reads back with its type.
  Set(key, nlohmann::json(static_cast<double>(value)));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  values_.erase(std::string(key));
}

void SettingsStore::DeleteAll() {
  values_ = nlohmann::json::object();
}

bool SettingsStore::Flush() {
  if (file_.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path temp = file_;
  temp += ".tmp";
  if (!WriteAndSync(temp, values_.dump(2))) {
    Log::Error("Could not write settings file " + temp.string());
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    Log::Error("Could not replace settings file " + file_.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
