/*
 * Damages a settings file in many ways, or puts something unreadable in its place, and checks what
 * `SettingsStore` still gives back, what it logs and what it leaves on disk. The tests share one
 * pattern: write `kGood`, optionally let a store flush once so that a backup exists, spoil the
 * main file, then open a new store under a `LogCapture`. `Kept` compares the values that came
 * through with the good save, key by key. The last two tests cover a folder held by another
 * process and a folder that cannot be written.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A save as the game writes it; the damaged files below are made from its text.
const char* const kGood =
    "{\n"
    "  \"CurrentLevel\": 3,\n"
    "  \"CurrentLevelUI\": 7,\n"
    "  \"FirstPlay\": 1,\n"
    "  \"Gold\": 1234,\n"
    "  \"IsDoneTutorial\": 1,\n"
    "  \"ListLevel\": \"AQ==\",\n"
    "  \"MusicVolume\": 0.5,\n"
    "  \"Note\": \"x\",\n"
    "  \"SoundVolume\": 1.0\n"
    "}\n";

// Gives each test its own folder, named after the process id and the test, so that test processes
// running side by side do not touch each other's files.
class SettingsDamageTest : public ::testing::Test {
 protected:
  SettingsDamageTest() {
    folder = fs::temp_directory_path() /
             ("settings-damage-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so an earlier run that died may have left this folder
    // behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "settings.json";
  }
  ~SettingsDamageTest() override { fs::remove_all(folder); }

  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before a store opens it. Binary mode keeps the damaged bytes exactly as given.
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The keys of the good save that `store` holds with their good values.
  static std::vector<std::string> Kept(const SettingsStore& store) {
    // `nlohmann::json` iterates an object in key order, so this list and the one from `AllKeys`
    // can be compared with `==` without sorting.
    std::vector<std::string> kept;
    const auto good = nlohmann::json::parse(kGood);
    for (const auto& [key, value] : good.items()) {
      if (store.values().contains(key) && store.values()[key] == value) kept.push_back(key);
    }
    return kept;
  }
  static std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    const auto good = nlohmann::json::parse(kGood);
    for (const auto& [key, value] : good.items()) keys.push_back(key);
    return keys;
  }
  // Takes `keys` by value and erases from that copy; the order of the rest is unchanged, which the
  // comparison with `Kept` needs.
  static std::vector<std::string> Without(std::vector<std::string> keys,
                                          const std::vector<std::string>& lost) {
    for (const std::string& key : lost) std::erase(keys, key);
    return keys;
  }

  fs::path folder;
  fs::path file;
};

// Changes the first match only. If `from` does not occur, `find` returns `npos` and `replace`
// throws, so a row whose pattern no longer fits `kGood` fails instead of testing undamaged text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Little-endian with its byte order mark. Putting a zero after each byte is right for ASCII only,
// which `kGood` is.
std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// Each kind of damage, with what a damaged file alone still gives back; with the backup that the
// last good save left, every value comes back.
struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> damage;
  std::vector<std::string> lostWithoutBackup;  // every key of the save when empty and `all`
  // When set, `lostWithoutBackup` is not looked at and nothing is expected to survive without a
  // backup.
  bool allLost = false;
};

// The lost keys follow from the sorted order of `kGood`. Cutting at "234," leaves the text ending
// in `"Gold": 1`; that 1 looks like a whole number but must not be taken for one, so Gold is lost
// with the five keys after it, while the three before it stay. Taking two characters off the end
// removes only the brace and the newline, so there nothing is lost.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"closing brace missing", [](const std::string& t) { return t.substr(0, t.size() - 2); }, {}},
      {"cut inside a value",
       [](const std::string& t) { return t.substr(0, t.find("234,")); },
       {"Gold", "IsDoneTutorial", "ListLevel", "MusicVolume", "Note", "SoundVolume"}},
      {"one byte flipped in a value",
       [](const std::string& t) { return Replaced(t, "0.5,", "0#5,"); },
       {"MusicVolume"}},
      {"one byte flipped in a key's quote",
       [](const std::string& t) { return Replaced(t, "\"Note\"", "\"Note!"); },
       {"Note"}},
      {"a separator flipped",
       [](const std::string& t) { return Replaced(t, "\"Gold\": 1234,", "\"Gold\": 1234;"); },
       {"Gold"}},
      {"a byte that is not UTF-8",
       [](const std::string& t) { return Replaced(t, "\"x\"", "\"\xC3\x28\""); },
       {"Note"}},
      {"NaN", [](const std::string& t) { return Replaced(t, "0.5", "NaN"); }, {"MusicVolume"}},
      {"hexadecimal", [](const std::string& t) { return Replaced(t, "1234", "0x10"); }, {"Gold"}},
      // The guard can't null a number run into junk, so the parser meets its overflow first.
      {"a number too large run into junk",
       [](const std::string& t) { return Replaced(t, "0.5,", "1e400E"); },
       {"MusicVolume"}},
      {"no leading zero",
       [](const std::string& t) { return Replaced(t, "0.5", ".5"); },
       {"MusicVolume"}},
      {"an unrelated key nested 33 deep",
       [](const std::string& t) {
         // The brackets balance, so this is valid JSON; its depth alone is the damage, and it may
         // cost no key but Note.
         return Replaced(t, "\"x\"", std::string(33, '[') + std::string(33, ']'));
       },
       {"Note"}},
      {"UTF-16", [](const std::string& t) { return Utf16(t); }, {}},
      {"UTF-16 cut short",
       [](const std::string& t) { return Utf16(t.substr(0, t.size() - 2)); },
       {}},
      {"random bytes",
       [](const std::string&) { return std::string("\x8f\x01[[{\x7f\xfe", 7); },
       {},
       true},
      {"larger than a settings file may hold",
       [](const std::string& t) {
         // The filler alone is as long as the limit, so with the rest of the save around it the
         // file is certainly over.
         return Replaced(t, "\"x\"", "\"" + std::string(SettingsStore::kMaxFileBytes, 'a') + "\"");
       },
       {},
       true},
  };
  return damages;
}

TEST_F(SettingsDamageTest, ADamagedSaveLosesAtMostWhatTheDamageDestroyed) {
  for (const Damage& row : Damages()) {
    for (const bool withBackup : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (withBackup ? ", with a backup" : ", alone"));
      fs::remove_all(folder);
      fs::create_directories(folder);
      Write(file, kGood);
      // Opening the good save and flushing it is what leaves the backup. The store is closed again
      // at the end of this block, before the main file is damaged.
      if (withBackup) {
        SettingsStore saving(file);
        ASSERT_TRUE(saving.Flush());
        ASSERT_TRUE(fs::exists(saving.backupFile()));
      }
      const std::string damaged = row.damage(kGood);
      // Only the main file is spoiled; a backup, if there is one, stays whole.
      Write(file, damaged);
      LogCapture log;
      {
        SettingsStore store(file);
        const std::vector<std::string> expected = withBackup ? AllKeys()
                                                  : row.allLost
                                                      ? std::vector<std::string>{}
                                                      : Without(AllKeys(), row.lostWithoutBackup);
        EXPECT_EQ(Kept(store), expected);
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        // A damaged file that could be read does not block saving, unlike the unreadable ones in
        // the next test.
        EXPECT_TRUE(store.writesRefused().empty());
        // The next save is whole again, and the damaged text is kept for a look by hand.
        store.SetInt("Gold", 1235);
        ASSERT_TRUE(store.Flush());
      }
      // The set-aside copy is not checked for the whole UTF-16 save, though it is for the one cut
      // short. The `std::string` makes this compare text, not pointers.
      if (row.name != std::string("UTF-16")) {
        // `+=` works on a temporary path here, so `file` itself keeps its name.
        EXPECT_EQ(Read(fs::path(file) += ".corrupt-1"), damaged);
      }
      LogCapture again;
      // 1235 differs from the 1234 in both the good save and the backup, so it can only come from
      // the flush above.
      EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 1235);
      EXPECT_TRUE(again.lines().empty());
    }
  }
}

// Something there that cannot be read is never replaced: the run plays from the backup (or the
// defaults) in memory, says why once, and its saves are refused.
TEST_F(SettingsDamageTest, AFileThatCannotBeReadIsNeverOverwritten) {
  struct Row {
    const char* name;
    // Returns nothing because `ASSERT_EQ`, used in the FIFO row, only compiles in a function
    // returning void.
    std::function<void(const fs::path&)> make;
    const char* cause;
  };
  const std::vector<Row> rows = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a folder"},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone.json", p); },
       "leads nowhere"},
      {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "leads nowhere"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "not a regular file"},
  };
  for (const Row& row : rows) {
    for (const bool withBackup : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (withBackup ? ", with a backup" : ", alone"));
      fs::remove_all(folder);
      fs::create_directories(folder);
      if (withBackup) {
        Write(file, kGood);
        ASSERT_TRUE(SettingsStore(file).Flush());
        // Leaves the backup alone in the folder and frees the name for `make`.
        fs::remove(file);
      }
      row.make(file);
      // Looks at the link itself. Following it would report a dangling link as absent and throw on
      // the loop.
      const auto kind = fs::symlink_status(file).type();
      LogCapture log;
      {
        SettingsStore store(file);
        EXPECT_EQ(Kept(store), withBackup ? AllKeys() : std::vector<std::string>{});
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(row.cause));
        EXPECT_TRUE(log.Contains("saves nothing"));
        store.SetInt("Gold", 1);
        EXPECT_FALSE(store.Flush());
        // The same refusal has to hold when saving goes through the background writer, up to the
        // `Finish` that ends it.
        store.StartBackgroundWrites();
        store.Flush();
        store.EndFrame();
        EXPECT_FALSE(store.Finish());
        EXPECT_NE(store.lastWriteError().find(row.cause), std::string::npos);
      }
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
      EXPECT_EQ(fs::symlink_status(file).type(), kind) << "left as it was";
      // Nothing was read, so nothing may be moved or copied aside either.
      EXPECT_FALSE(fs::exists(fs::path(file) += ".corrupt-1"));
    }
  }
}

// A second process on the same folder says so, plays from a copy and never writes over the
// first one's progress.
TEST_F(SettingsDamageTest, ASecondProcessOnTheFolderSavesNothing) {
  Write(file, kGood);
  // The child writes to `ready` once its store is open, and the parent writes to `done` when it
  // has finished checking. This fixes the order without sleeping.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through `_exit`, so the fixture's destructor does not run there and delete
  // the folder under the parent. Its exit code carries the result of its flush.
  if (child == 0) {
    SettingsStore first(file);
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    first.SetInt("Gold", 99);
    ::_exit(first.Flush() ? 0 : 1);
  }
  char c = 0;
  // Blocks until the child has the folder open; a store opened earlier here might be the first one
  // itself.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    LogCapture log;
    SettingsStore second(file);
    EXPECT_EQ(second.GetInt("Gold"), 1234) << "the first one's progress, read";
    EXPECT_TRUE(log.Contains("in use by"));
    EXPECT_TRUE(log.Contains("process " + std::to_string(child)));
    second.SetInt("Gold", 5);
    EXPECT_FALSE(second.Flush());
    EXPECT_EQ(Read(file), kGood);
  }
  (void)!::write(done[1], &c, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the first one has gone the folder is free again.
  SettingsStore third(file);
  // 99 is the child's value, so its save arrived and the 5 refused above did not.
  EXPECT_EQ(third.GetInt("Gold"), 99);
  EXPECT_TRUE(third.writesRefused().empty());
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// A failing disk is said once with the system's cause, and once more when it works again.
TEST_F(SettingsDamageTest, AWriteFailureIsSaidOnceWithItsCause) {
  // A file where the folder should be: every write fails the same way.
  Write(folder / "file", "not a folder");
  // The path leads through a regular file, so the system answers with "Not a directory" whatever
  // the user's rights are, even for root.
  SettingsStore blocked(folder / "file" / "settings.json");
  LogCapture log;
  // The value changes each round, so every flush has something new to write and fails afresh, yet
  // one error is expected in total.
  for (int i = 0; i < 5; ++i) {
    blocked.SetInt("Gold", i);
    EXPECT_FALSE(blocked.Flush());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Not a directory"));
  EXPECT_NE(blocked.lastWriteError().find("Not a directory"), std::string::npos);
}

}  // namespace
