/*
 * Holds the settings as one JSON object in memory and carries it to and from a file with a backup.
 * Opening a store takes the folder's lock, then loads, and a damaged file is rebuilt from the
 * backup plus what can be salvaged. Reads convert whatever is stored, while writes change memory
 * and, once the writer thread runs, note the touched keys. A flush then only marks the frame, and
 * the end of the frame hands the noted changes to the thread; without the thread a flush writes at
 * once. A non-empty `refused_` means this run saves nothing.
 */
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__ANDROID__)
#include <SDL2/SDL_system.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/Threads.h"
#include "engine/platform/WebPage.h"

namespace engine {
namespace {

// Created on first use. It has no file, so flushing it succeeds without writing.
SettingsStore& MemoryStore() {
  static SettingsStore store;
  return store;
}

// Not owned: a store must be uninstalled or replaced here before it is destroyed. Null selects the
// memory store.
SettingsStore* gInstalled = nullptr;

// Counts up until a name is free, so with .corrupt-1 present the next file becomes .corrupt-2 and
// earlier damaged files are kept.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  for (int i = 1;; ++i) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt-" + std::to_string(i);
    if (!std::filesystem::exists(candidate)) return candidate;
  }
}

// Returns the system's cause of a failure, or nothing.
std::string WriteAndSync(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  size_t written = 0;
  // write() may take fewer bytes than offered, so the loop goes on from what was accepted. An
  // interrupted call is repeated at the same offset, and a result of 0 counts as a failure, as it
  // could otherwise loop for ever.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The cause is copied before close(), which may change errno.
      const std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
      ::close(fd);
      return why;
    }
    written += static_cast<size_t>(n);
  }
  // The data must be on disk before the caller renames the file; otherwise a power cut could leave
  // the new name on an incomplete file.
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    return why;
  }
  // Some file systems report a failed write only on close.
  if (::close(fd) != 0) return std::strerror(errno);
  return {};
}

// So the rename itself survives a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  // An empty folder means the working directory. Failures are ignored because the file has already
  // been replaced by then.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// RemoveStaleTemporaries looks for ".tmp" and then "-" by itself, so a change to this mark has to
// be made there too.
constexpr const char* kTempMark = ".tmp-";
constexpr const char* kBackupMark = ".backup";

// "<file>.tmp-<pid>-<n>": unique across processes sharing the folder and across writes.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
  // Shared by all stores of the process and raised from writer threads as well, hence atomic.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = file;
  temp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  return temp;
}

std::filesystem::path BackupName(const std::filesystem::path& file) {
  std::filesystem::path backup = file;
  backup += kBackupMark;
  return backup;
}

// Replaces `file` by `text`. Returns what went wrong, or nothing.
std::string ReplaceFile(const std::filesystem::path& file, const std::string& text) {
  // The error is not looked at: if the folder is missing after this, opening the temporary file
  // fails and gives the cause.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // swaps the whole file in one step. Until then the old content stays untouched.
  const std::filesystem::path temp = TemporaryName(file);
  if (const std::string why = WriteAndSync(temp, text); !why.empty()) {
    std::filesystem::remove(temp, ec);
    return "Could not write settings file " + file.string() + ": " + why;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // Copied first, because the removal below reuses `ec`.
    const std::string why = ec.message();
    std::filesystem::remove(temp, ec);
    return "Could not replace settings file " + file.string() + ": " + why;
  }
  SyncFolder(file.parent_path());
  return {};
}

// At most one of the two is set, since the backup is tried only after the file itself succeeded.
struct WriteResult {
  std::string error;        // the file itself was not written
  std::string backupError;  // the file was, its backup was not
};

// Serialises and replaces the file, then its backup. Runs on any thread, so it does not log.
WriteResult WriteAtomically(const std::filesystem::path& file, const nlohmann::json& values) {
  std::string text;
  // The replace handler writes U+FFFD for invalid UTF-8 instead of throwing; whatever else dump
  // throws is returned as an error text.
  try {
    // Everything stored has been checked, but a flush must never take the game down.
    text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return {"Could not write settings file " + file.string() + ": " + e.what(), {}};
  }
  if (text.size() > SettingsStore::kMaxFileBytes) {
    // A file the next start would refuse to read is not written at all.
    return {"Could not write settings file " + file.string() + ": the settings take " +
                std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(SettingsStore::kMaxFileBytes) + " it may hold",
            {}};
  }
  WriteResult result;
  result.error = ReplaceFile(file, text);
  // The backup follows only a successful write, so a failure in one of the two steps leaves the
  // other file whole.
  if (result.error.empty()) result.backupError = ReplaceFile(BackupName(file), text);
  return result;
}

// For log lines: up to 40 bytes are shown whole, longer text as its first 37 bytes and three dots.
std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// Nine significant digits tell any two floats apart; 0.1f shows as 0.100000001.
std::string NumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The number a value holds when it is not stored as one: a numeric text.
std::optional<double> NumberInText(const std::string& text) {
  // Blanks around the number are allowed, anything else is not: " 12 " gives 12, while "12px"
  // stops before the end and gives nothing. from_chars ignores the locale, so the decimal sign is
  // always a point. It also accepts "inf" and "nan", which the finite check turns away.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  double value = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Repairing on the way in keeps memory and file equal; otherwise the bad bytes would be replaced
// only when the file is written.
std::string Repaired(std::string_view text, const char* what) {
  if (JsonGuard::IsValidUtf8(text)) return std::string(text);
  std::string fixed = JsonGuard::RepairUtf8(text);
  Log::Error(std::string("Settings: ") + what + " \"" + fixed +
             "\" is not valid UTF-8; its bad bytes are stored as U+FFFD");
  return fixed;
}

}  // namespace

// One thread per store. It keeps its own copy of the values, brought up to date with the changes
// each frame hands over, so the frame copies only what changed, never the whole store; changes
// that arrive while a write is under way are written together by the next one.
struct SettingsStore::Writer {
  // Set before the thread starts and not changed afterwards, so it is read without the mutex.
  std::filesystem::path file;
  // Guards `next`, `busy`, `stop`, `errors` and `lastError`.
  std::mutex mutex;
  // Signals both ways, work or stop to the thread and idleness to WaitIdle, which is why every
  // notification goes to all waiters.
  std::condition_variable changed;
  nlohmann::json values = nlohmann::json::object();  // the writer's own; touched by it alone
  // An empty list still asks for a write; only an unset one means there is nothing to do.
  std::optional<std::vector<Change>> next;           // set: a write is asked for
  // Covers the time in which `next` is already taken but the file is not yet written; without it
  // WaitIdle would return too early.
  bool busy = false;
  bool stop = false;
  std::vector<std::string> errors;
  std::string lastError;  // of the file itself, by the newest write; empty when it succeeded
  std::thread thread;

  // Takes all waiting changes at once, applies them to its own copy and writes the whole file. The
  // mutex is released during the disk work, so the frame never waits for the disk when it submits
  // changes or collects errors.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next.has_value(); });
      // Tested on `next` rather than on `stop`, so changes submitted before the stop are still
      // written.
      if (!next) return;  // stopping, nothing left
      std::vector<Change> changes = std::move(*next);
      next.reset();
      busy = true;
      lock.unlock();
      // The order counts: a clear followed by a set must leave the set value. A change with
      // neither a clear nor a value is a deletion.
      for (Change& change : changes) {
        if (change.clear) {
          values = nlohmann::json::object();
        } else if (change.value) {
          values[change.key] = std::move(*change.value);
        } else {
          values.erase(change.key);
        }
      }
      WriteResult result = WriteAtomically(file, values);
      lock.lock();
      busy = false;
      // Copied before the same text is moved into the list below.
      lastError = result.error;
      // An empty entry records a success, so the store can say when writing works again.
      errors.push_back(std::move(result.error));
      if (!result.backupError.empty()) errors.push_back(std::move(result.backupError));
      changed.notify_all();
    }
  }

  // Changes that arrive before the thread takes the previous ones are appended, so for the same
  // key the later one wins and a single write covers both.
  void Submit(std::vector<Change> changes) {
    {
      std::lock_guard lock(mutex);
      if (!next) next.emplace();
      for (Change& change : changes) next->push_back(std::move(change));
    }
    changed.notify_all();
  }

  // Waits until everything submitted is on disk; returns the failures since the last call.
  std::vector<std::string> WaitIdle() {
    std::unique_lock lock(mutex);
    // Both tests are needed: waiting changes are in `next`, those being written show only in
    // `busy`.
    changed.wait(lock, [&] { return !next && !busy; });
    return std::exchange(errors, {});
  }

  // Collects results without waiting for a write in progress; those come with a later call.
  std::vector<std::string> TakeErrors() {
    std::lock_guard lock(mutex);
    return std::exchange(errors, {});
  }
};

// Reads the values as they are now, so several changes to one key become one: set a to 1, set a to
// 2 and delete b yields a = 2 and b without a value, which the writer erases.
std::vector<SettingsStore::Change> SettingsStore::TakeChanges() {
  std::vector<Change> changes;
  // Goes first, because DeleteAll empties `changed_` and the keys found there were touched after
  // it.
  if (cleared_) changes.push_back({true, {}, std::nullopt});
  for (const std::string& key : changed_) {
    const auto it = values_.find(key);
    changes.push_back({false, key, it != values_.end() ? std::optional(*it) : std::nullopt});
  }
  cleared_ = false;
  changed_.clear();
  return changes;
}

SettingsStore::SettingsStore() = default;

// Anything but an object gives an empty store, since the lookups by key rely on `values_` being an
// object.
std::unique_ptr<SettingsStore> SettingsStore::MemoryCopy(const nlohmann::json& values) {
  auto store = std::make_unique<SettingsStore>();
  if (values.is_object()) store->values_ = values;
  return store;
}

// The lock comes first because Load renames a damaged file only if the folder was not refused.
// Temporaries are cleared only by a store that may write. The backup needs its own pass, as its
// temporaries start with the backup's name.
SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  LockFolder();
  Load();
  if (!refused_.empty()) return;
  RemoveStaleTemporaries(file_);
  RemoveStaleTemporaries(BackupName(file_));
}

SettingsStore::~SettingsStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
  // Without a writer each flush has already written. Values set but never flushed are not saved
  // here.
  if (!writer_) return;
  Finish();
  {
    // Set under the mutex, so the thread cannot miss it between testing its condition and going to
    // sleep. The join must come before the writer is freed, because Run uses its members to the
    // end.
    std::lock_guard lock(writer_->mutex);
    writer_->stop = true;
  }
  writer_->changed.notify_all();
  writer_->thread.join();
}

void SettingsStore::RemoveStaleTemporaries(const std::filesystem::path& file) const {
  if (file.empty()) return;
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = file.filename().string() + ".tmp";
  const auto now = std::filesystem::file_time_type::clock::now();
  // A folder that cannot be opened leaves the loop with nothing to visit.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    bool stale = true;  // the single shared name of older versions is always stale
    if (name.compare(prefix.size(), 1, "-") == 0) {
      // For a name ending in ".tmp-4711-3", strtol stops at the second dash and gives 4711. Text
      // without digits gives 0, which counts as not alive.
      const char* digits = name.c_str() + prefix.size() + 1;
      const long pid = std::strtol(digits, nullptr, 10);
      // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
      // belongs to another user. The test for pid > 0 matters, since kill() addresses process
      // groups with zero and negative numbers.
      const bool alive = pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
      std::error_code timeError;
      // If the age cannot be read, a live process keeps its file.
      const auto age = now - std::filesystem::last_write_time(entry.path(), timeError);
      // A live writer needs milliseconds; a reused process id must not keep a file for ever.
      stale = !alive || (!timeError && age > std::chrono::minutes(10));
    }
    if (stale) std::filesystem::remove(entry.path(), ec);
  }
}

SettingsStore& SettingsStore::Current() {
  return gInstalled != nullptr ? *gInstalled : MemoryStore();
}

// Null brings the memory store back.
void SettingsStore::Install(SettingsStore* store) {
  gInstalled = store;
}

std::filesystem::path SettingsStore::DefaultFolder() {
#if defined(__ANDROID__)
  // The app's private storage: kept with the app, removed with it.
  if (const char* internal = SDL_AndroidGetInternalStoragePath(); internal != nullptr) {
    return std::filesystem::path(internal);
  }
#endif
  // A variable that is set but empty counts as unset, here and for HOME; otherwise the path would
  // become relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "laneblade";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "laneblade";
  }
  return std::filesystem::current_path() / "userdata";
}

// Reports a refusal through `refused_` instead of failing, so the game still starts and Load can
// still read the values.
void SettingsStore::LockFolder() {
  // A lock file beside the settings, held while this store lives; the system drops it when the
  // process ends however it ends, so a killed game never leaves the folder locked.
  const std::string folder =
      file_.parent_path().empty() ? std::string(".") : file_.parent_path().string();
  if (WebPage::SavesHeldElsewhere()) {
    refused_ = "Settings folder " + folder + " is in use by another tab of the game";
    Log::Error(refused_ + "; this one plays from a copy in memory and saves nothing");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path lockName = file_;
  lockName += ".lock";
  // A write lock needs a descriptor open for writing. The lock belongs to the process, and closing
  // any descriptor of this file within it drops the lock, so nothing else here may open and close
  // the lock file.
  lockFd_ = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) return;  // a folder that takes no file takes no save either: Flush says why
  // Zeroed start and length cover the whole file.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_SETLK returns at once instead of waiting for the holder.
  if (::fcntl(lockFd_, F_SETLK, &lock) == 0) return;
  // Only another holder refuses; a file system without locks plays as before.
  if (errno != EACCES && errno != EAGAIN) return;
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  std::string who = "another running copy of the game";
  // The holder may have let go since the attempt; then F_UNLCK comes back and the message names no
  // process.
  if (::fcntl(lockFd_, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
    who += " (process " + std::to_string(holder.l_pid) + ")";
  }
  refused_ = "Settings folder " + folder + " is in use by " + who;
  Log::Error(refused_ + "; this one plays from a copy in memory and saves nothing");
}

// Has four results: no file leaves the store empty, a whole file is taken as it is, an unreadable
// one is left alone and blocks saving, and a damaged or oversized one is replaced in memory by
// backup and salvage and then renamed aside.
void SettingsStore::Load() {
  // After a refusal the file belongs to another holder, so it may be read but not renamed.
  const bool mayChange = refused_.empty();
  RegularFile::Content main = RegularFile::Read(file_, kMaxFileBytes);
  if (main.outcome == RegularFile::Outcome::Missing) return;
  // The backup as it stands, only when it reads whole.
  const auto backup = [&]() -> std::optional<nlohmann::json> {
    RegularFile::Content copy = RegularFile::Read(BackupName(file_), kMaxFileBytes);
    if (copy.outcome != RegularFile::Outcome::Read) return std::nullopt;
    // Decoding comes before the checks below, which expect UTF-8, and the depth is tested before
    // parsing builds a tree.
    SettingsFile::DecodeUtf16(copy.text);
    JsonGuard::NullOverflowingNumbers(copy.text);
    if (JsonGuard::Depth(copy.text, kMaxDepth) > kMaxDepth) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(copy.text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
  };

  if (main.outcome == RegularFile::Outcome::Unreadable) {
    std::optional<nlohmann::json> copy = backup();
    // Moving the content out leaves the optional set, so the message below can still ask whether
    // there was a backup.
    if (copy) values_ = std::move(*copy);
    refused_ = "Settings file " + file_.string() + " cannot be read (" + main.why + ")";
    Log::Error(refused_ + "; it is left as it is, this run plays from " +
               (copy ? "its backup " + BackupName(file_).string() + " in memory"
                     : std::string("the defaults in memory")) +
               " and saves nothing");
    return;
  }

  std::string why;
  nlohmann::json salvaged = nlohmann::json::object();
  int dropped = 0;
  // Nothing of the text was read, so only the backup can supply values.
  if (main.outcome == RegularFile::Outcome::TooLarge) {
    why = "is too large (" + main.why + ")";
  } else {
    std::string& content = main.text;
    if (SettingsFile::DecodeUtf16(content)) {
      Log::Error("Settings file " + file_.string() +
                 " is UTF-16 text; read as such, it is saved as UTF-8 from now on");
    }
    // Bad bytes cost what they hit: the text is repaired and read as a damaged file, so the
    // backup gives the hit values back.
    const bool badBytes = !JsonGuard::IsValidUtf8(content);
    if (badBytes) content = JsonGuard::RepairUtf8(content);
    if (const int lost = JsonGuard::NullOverflowingNumbers(content); lost > 0) {
      Log::Error("Settings file " + file_.string() + ": " + std::to_string(lost) +
                 " number(s) too large to read; those values are lost, the rest is kept");
    }
    // The depth is checked before a tree is built: copying or printing one recurses.
    const bool tooDeep = JsonGuard::Depth(content, kMaxDepth) > kMaxDepth;
    if (!tooDeep) {
      try {
        // The throwing form of parse is used because its exception carries the byte position for
        // the log.
        nlohmann::json parsed = nlohmann::json::parse(content);
        if (parsed.is_object() && !badBytes) {
          values_ = std::move(parsed);
          return;
        }
        why = badBytes ? "is damaged (bytes that are not UTF-8)" : "holds no settings object";
      } catch (const nlohmann::json::parse_error& e) {
        why = "is damaged (not valid JSON at byte " + std::to_string(e.byte) + ")";
      } catch (const nlohmann::json::out_of_range&) {
        // A number too large that the guard could not null (run into junk) is met first.
        why = "is damaged (a number too large to read)";
      } catch (const nlohmann::json::exception& e) {
        why = std::string("is damaged (") + e.what() + ")";
      }
    } else if (nlohmann::json::accept(content)) {
      // accept() checks the syntax without building a tree, so it can run on text too deep to be
      // parsed here.
      why = "is nested more than " + std::to_string(kMaxDepth) + " deep";
    } else {
      why = "is damaged (not valid JSON)";
    }
    salvaged = SettingsFile::Salvage(content, kMaxDepth, dropped);
  }

  std::optional<nlohmann::json> copy = backup();
  values_ = copy ? std::move(*copy) : nlohmann::json::object();
  int added = 0;
  for (auto& [key, value] : salvaged.items()) {
    // The backup wins and the salvage only fills gaps: backup {a:1, b:2} with salvaged {b:9, c:3}
    // gives {a:1, b:2, c:3}, and `added` is 1.
    if (values_.contains(key)) continue;
    values_[key] = std::move(value);
    ++added;
  }
  std::string outcome;
  if (copy) {
    outcome = "restored from its backup " + BackupName(file_).string();
    if (added > 0) outcome += " and " + std::to_string(added) + " more value(s) read from it";
  } else if (added > 0) {
    outcome = "kept the " + std::to_string(added) + " value(s) that still read" +
              (dropped > 0 ? " (" + std::to_string(dropped) + " lost)" : std::string());
  } else {
    outcome = "starting from defaults";
  }
  if (!mayChange) {
    Log::Error("Settings file " + file_.string() + " " + why + "; " + outcome);
    return;
  }
  std::error_code ec;
  const std::filesystem::path aside = FreeAsideName(file_);
  // Frees the original name, so the next flush creates a new file while the damaged one stays
  // available.
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // What cannot be kept aside is not overwritten either.
    refused_ = "Settings file " + file_.string() + " " + why + " and could not be kept aside (" +
               ec.message() + ")";
    Log::Error(refused_ + "; " + outcome + ", in memory only: nothing is saved this run");
    return;
  }
  Log::Error("Settings file " + file_.string() + " " + why + "; kept as " + aside.string() + ", " +
             outcome);
}

// Stays empty for a memory store, rather than naming a file called ".backup".
std::filesystem::path SettingsStore::backupFile() const {
  return file_.empty() ? file_ : BackupName(file_);
}

// A refusal comes first, since then no write is tried. With a thread running, its own record is
// asked, which may be newer than what EndFrame has logged.
std::string SettingsStore::lastWriteError() const {
  if (!refused_.empty()) return refused_;
  if (writer_) {
    std::lock_guard lock(writer_->mutex);
    return writer_->lastError;
  }
  return lastError_;
}

// Takes one result of a write, with an empty text for success. The same failure in 100 frames is
// logged once, and the first success after it logs that writing works again.
void SettingsStore::ReportWriteError(const std::string& error) {
  if (error.empty()) {
    if (!lastError_.empty()) Log::Info(Where() + " is written again");
    lastError_.clear();
    return;
  }
  if (error == lastError_) return;  // said once, not once a frame
  lastError_ = error;
  Log::Error(error);
}

std::string SettingsStore::Where() const {
  return file_.empty() ? std::string("Settings") : "Settings file " + file_.string();
}

// One message per key, however often it is read; setting or deleting the key allows a new one.
void SettingsStore::ReportRead(const std::string& key, const nlohmann::json& value,
                               const std::string& outcome) const {
  if (!reported_.insert(key).second) return;
  Log::Error(Where() + ": " + key + " holds " + Shown(value) + "; " + outcome);
}

namespace {

// Shared by all stores. Being created on first use, it can be filled during static initialisation,
// and std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::pair<int, int>, std::less<>>& IntRanges() {
  static std::map<std::string, std::pair<int, int>, std::less<>> ranges;
  return ranges;
}

}  // namespace

void SettingsStore::SetIntRange(std::string_view key, int low, int high) {
  // A high bound below the low one is raised to it, since std::clamp requires them in order: (5,
  // 2) becomes 5..5.
  IntRanges()[std::string(key)] = {low, std::max(low, high)};
}

// With a range of 0..100 a stored 250 reads as 100, while the stored value stays 250. A missing
// key returns the default as given, without a range check.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string name(key);
  const int value = StoredInt(*it, name, defaultValue);
  const auto range = IntRanges().find(key);
  if (range == IntRanges().end()) return value;
  const auto [low, high] = range->second;
  if (value >= low && value <= high) return value;
  const int bounded = std::clamp(value, low, high);
  ReportRead(name, *it,
             "outside " + std::to_string(low) + ".." + std::to_string(high) + ", read as " +
                 std::to_string(bounded));
  return bounded;
}

// An integer that fits returns silently; everything else goes through a double and is reported.
// 12.0 and "12" read as 12, 3000000000 as 2147483647, and 12.5 or a list as the default.
int SettingsStore::StoredInt(const nlohmann::json& stored, const std::string& name,
                             int defaultValue) const {
  const auto* it = &stored;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (it->is_number_integer()) {
    // Asked separately, because an unsigned value above the int64 range would turn negative if
    // fetched as signed.
    if (it->is_number_unsigned()) {
      const auto number = it->get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(kHigh)) return static_cast<int>(number);
    } else {
      const auto number = it->get<std::int64_t>();
      if (number >= kLow && number <= kHigh) return static_cast<int>(number);
    }
  }
  std::optional<double> number;
  if (it->is_number()) {
    number = it->get<double>();
  } else if (it->is_string()) {
    number = NumberInText(it->get_ref<const std::string&>());
  }
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) {
    ReportRead(name, *it, "not a whole number, using the default " + std::to_string(defaultValue));
    return defaultValue;
  }
  // Clamped before the cast, as converting a double outside the int range is undefined.
  const int value = static_cast<int>(std::clamp(*number, kLow, kHigh));
  ReportRead(name, *it,
             std::string(*number < kLow || *number > kHigh ? "outside the int range, "
                                                           : "not stored as an int, ") +
                 "read as " + std::to_string(value));
  return value;
}

// A stored integer or numeric text is converted too, but reported. 1e39 does not fit a float and
// reads as 3.40282347e+38, the largest one.
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  constexpr double kHigh = std::numeric_limits<float>::max();
  if (it->is_number_float()) {
    const double number = it->get<double>();
    if (std::fabs(number) <= kHigh) return static_cast<float>(number);
  }
  std::optional<double> number;
  if (it->is_number()) {
    number = it->get<double>();
  } else if (it->is_string()) {
    number = NumberInText(it->get_ref<const std::string&>());
  }
  if (!number || !std::isfinite(*number)) {
    ReportRead(std::string(key), *it,
               "not a number, using the default " + NumberText(defaultValue));
    return defaultValue;
  }
  const float value = static_cast<float>(std::clamp(*number, -kHigh, kHigh));
  ReportRead(std::string(key), *it,
             std::string(std::fabs(*number) > kHigh ? "outside the float range, "
                                                    : "not stored as a float, ") +
                 "read as " + NumberText(value));
  return value;
}

// Numbers are not turned into text: a stored 5 gives the default and a message.
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (!it->is_string()) {
    ReportRead(std::string(key), *it,
               "not a text, using the default \"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
  }
  return it->get<std::string>();
}

// All setters end here. The old report is forgotten so that a new bad value is reported again.
// Keys are noted only when there is a writer, since a direct flush writes everything. The observer
// runs last, sees the store already updated and gets the repaired key.
void SettingsStore::Set(std::string_view key, nlohmann::json value) {
  const std::string name = Repaired(key, "key");
  reported_.erase(name);
  if (writer_) changed_.insert(name);
  values_[name] = value;
  if (observer_) observer_(name, value);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  // Stored as a float even when whole, so it reads back with its type.
  Set(key, nlohmann::json(static_cast<double>(value)));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Repaired(value, "text"));
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

// The key is noted although it is gone from `values_`; that absence is what TakeChanges passes on
// as a deletion.
void SettingsStore::DeleteKey(std::string_view key) {
  if (writer_) changed_.insert(std::string(key));
  values_.erase(std::string(key));
  reported_.erase(std::string(key));
}

// One flag stands for all removals, so the keys noted earlier are no longer needed.
void SettingsStore::DeleteAll() {
  if (writer_) {
    cleared_ = true;
    changed_.clear();
  }
  values_ = nlohmann::json::object();
  reported_.clear();
}

// With a writer, true means only that the request was noted; a failure shows later through
// EndFrame, Finish or lastWriteError. Without one the file is written on the calling thread and
// the result is final.
bool SettingsStore::Flush() {
  if (file_.empty()) return true;
  if (!refused_.empty()) return false;  // said why when it was decided
  if (writer_) {
    flushPending_ = true;
    return true;
  }
  const WriteResult result = WriteAtomically(file_, values_);
  ReportWriteError(result.error);
  if (!result.backupError.empty()) ReportWriteError(result.backupError);
  if (result.backupError.empty() && result.error.empty()) lastError_.clear();
  // Depends on the file alone, so a failed backup does not keep the saved file from being
  // persisted.
  if (result.error.empty()) WebPage::PersistSaves();
  return result.error.empty();
}

void SettingsStore::StartBackgroundWrites() {
  // Without threads each flush writes at once: in the browser the file is in memory, and the
  // page keeps it in its storage after each write.
  if constexpr (!kThreadsAvailable) return;
  // A second call changes nothing, and a store without a file or with a refusal never gets a
  // thread.
  if (file_.empty() || writer_ || !refused_.empty()) return;
  writer_ = std::make_unique<Writer>();
  // File and values are filled in before the thread exists, so no lock is needed. The copy
  // includes values not flushed yet, which were not noted because there was no writer.
  writer_->file = file_;
  writer_->values = values_;  // once, at the start; frames hand over only their changes
  writer_->thread = std::thread([w = writer_.get()] { w->Run(); });
}

// Meant to run once per frame on the thread that uses the store. It logs the results of earlier
// writes, then submits only if a flush was asked for, so changes without a flush stay noted until
// one comes.
void SettingsStore::EndFrame() {
  if (!writer_) return;
  for (const std::string& error : writer_->TakeErrors()) ReportWriteError(error);
  if (!flushPending_) return;
  flushPending_ = false;
  writer_->Submit(TakeChanges());
}

// Blocks until the thread is idle, after passing on a flush that is still pending. Any failure not
// collected earlier makes it false, that of a backup included. Without a writer it returns true,
// as there is nothing to wait for.
bool SettingsStore::Finish() {
  if (!refused_.empty()) return false;
  if (!writer_) return true;
  if (flushPending_) {
    flushPending_ = false;
    writer_->Submit(TakeChanges());
  }
  const std::vector<std::string> errors = writer_->WaitIdle();
  bool failed = false;
  for (const std::string& error : errors) {
    ReportWriteError(error);
    failed = failed || !error.empty();
  }
  return !failed;
}

}  // namespace engine
