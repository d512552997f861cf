#include "game/content/level/LevelFiles.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/Threads.h"
#include "game/content/level/CheckedLevelList.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoader.h"

namespace game {
namespace {

constexpr int kMaxLevelFiles = 999;

}  // namespace

std::filesystem::path LevelFolder() {
  return "levels";
}

std::filesystem::path ShippedLevelPath(int number) {
  return LevelFolder() / ("level" + std::to_string(number) + ".json");
}

int CountShippedLevels() {
  int highest = 0;
  for (const std::string& name : engine::AssetFiles::List(LevelFolder())) {
    constexpr std::string_view kPrefix = "level", kSuffix = ".json";
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc() && end == last && *first != '0' && number <= kMaxLevelFiles)
      highest = std::max(highest, number);
  }
  if (highest > 0) return highest;
  // No listing: count up to the first missing number.
  while (highest < kMaxLevelFiles && engine::AssetFiles::Exists(ShippedLevelPath(highest + 1)))
    ++highest;
  return highest;
}

std::vector<int> MissingShippedLevels() {
  std::vector<int> missing;
  const int count = CountShippedLevels();
  for (int n = 1; n <= count; ++n) {
    if (!engine::AssetFiles::Exists(ShippedLevelPath(n))) missing.push_back(n);
  }
  return missing;
}

namespace {

// Levels that passed every check, by file, with the text they were checked from, so a copy made
// again (a retry, the bot reading its road) skips the checks while the file is unchanged; and a
// thread that checks a level ahead of its first copy. It never logs: a file that fails is
// reported when the game asks for it.
class CheckedLevels {
 public:
  static CheckedLevels& Get() {
    static CheckedLevels levels;
    return levels;
  }

  ~CheckedLevels() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      abandon_ = true;  // a check under way ends at once: the process is leaving
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // The level checked from this very text, if any; a check of it under way is waited for.
  std::optional<LevelData> Find(const std::string& key, const std::string& text) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_.count(key) == 0; });
    const auto it = levels_.find(key);
    if (it == levels_.end() || it->second.text != text) return std::nullopt;
    return it->second.level;
  }

  void Keep(const std::string& key, const std::string& text, const LevelData& level) {
    const std::lock_guard lock(mutex_);
    levels_[key] = {text, level};
  }

  void Prefetch(int number, double afterSeconds) {
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return;
      const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(std::max(afterSeconds, 0.0)));
      queue_.push_back({number, std::chrono::steady_clock::now() + wait});
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

  bool Hurry(double budgetSeconds) {
    std::unique_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (Asked& asked : queue_) asked.notBefore = std::min(asked.notBefore, now);
    wake_.notify_all();
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(budgetSeconds, 0.0)));
    return done_.wait_for(lock, budget, [this] { return queue_.empty() && busy_.empty(); });
  }

 private:
  struct Checked {
    std::string text;
    LevelData level;
  };
  struct Asked {
    int number;
    std::chrono::steady_clock::time_point notBefore;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      // A run that ends before then never pays for the check. Hurry may bring the time forward.
      while (!stop_ && std::chrono::steady_clock::now() < queue_.front().notBefore) {
        const auto notBefore = queue_.front().notBefore;
        wake_.wait_until(lock, notBefore);
      }
      if (stop_) return;
      const std::filesystem::path path = ShippedLevelPath(queue_.front().number);
      queue_.pop_front();
      const std::string key = path.string();
      if (busy_.count(key) != 0) continue;
      busy_.insert(key);
      lock.unlock();
      const std::optional<std::string> text = engine::AssetFiles::ReadText(path, kMaxLevelFileBytes);
      lock.lock();
      const auto it = levels_.find(key);
      const bool known = text && it != levels_.end() && it->second.text == *text;
      lock.unlock();
      std::optional<LevelData> level;
      if (text && !known)
        level = ParseLevel(*text, path.filename().string(), &abandon_, RouteCheckFor(*text)).level;
      // Its road too, which would otherwise be built in the copy's frame.
      if (level && !abandon_) content::PrepareLevelLook(*level);
      lock.lock();
      if (level) levels_[key] = {*text, std::move(*level)};
      busy_.erase(key);
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::unordered_map<std::string, Checked> levels_;
  std::unordered_set<std::string> busy_;  // being checked ahead
  std::deque<Asked> queue_;
  bool stop_ = false;
  std::atomic<bool> abandon_{false};
  std::thread thread_;
};

}  // namespace

std::optional<LevelData> LoadShippedLevel(int number) {
  CheckedLevels& checked = CheckedLevels::Get();
  const std::filesystem::path path = ShippedLevelPath(number);
  const std::optional<std::string> text = engine::AssetFiles::ReadText(path, kMaxLevelFileBytes);
  if (text) {
    if (std::optional<LevelData> level = checked.Find(path.string(), *text)) return level;
  }
  LevelLoadResult result =
      text ? ParseLevel(*text, path.filename().string(), nullptr, RouteCheckFor(*text))
           : LoadLevelFile(path);
  if (!result.level) {
    std::string line = result.errors.empty() ? "level " + std::to_string(number) + ": not loaded"
                                             : result.errors.front();
    if (result.errors.size() > 1)
      line += " (and " + std::to_string(result.errors.size() - 1) + " more)";
    engine::Log::Error(line);
  } else if (text) {
    checked.Keep(path.string(), *text, *result.level);
  }
  return std::move(result.level);
}

void PrefetchShippedLevel(int number, double afterSeconds) {
  // Without threads a level is checked when it is copied, as it was before checks went ahead.
  if constexpr (!engine::kThreadsAvailable) return;
  if (number >= 1) CheckedLevels::Get().Prefetch(number, afterSeconds);
}

bool HurryShippedLevelChecks(double budgetSeconds) {
  if constexpr (!engine::kThreadsAvailable) return true;
  return CheckedLevels::Get().Hurry(budgetSeconds);
}

}  // namespace game
