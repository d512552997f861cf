/*
 * Checks the ordinary life of a `SettingsStore`: values set in memory, flushed to a JSON file, and
 * read back by a second store opened on the same path, which stands for the next run of the game.
 * Further tests feed it broken, deeply nested or oddly typed content and check both the value
 * returned and what a `LogCapture` saw. A file that cannot be used as a whole is moved aside under
 * a numbered name, while a single bad value costs only itself. The last test covers the store that
 * `Current()` returns.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The constructor clears the folder but does not create it, so `SaveSample` on a fresh fixture
// also shows that a flush creates the folder it needs.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() {
    folder = fs::temp_directory_path() /
             ("settings-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    file = folder / "settings.json";
  }
  ~SettingsStoreTest() override { fs::remove_all(folder); }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A run that saved a few values and closed normally.
  void SaveSample() {
    SettingsStore store(file);
    store.SetInt("Gold", 120);
    store.SetFloat("MusicVolume", 1.0f);
    store.SetString("ListLevel", "AQ==");
    ASSERT_TRUE(store.Flush());
  }
  // The default of 0.6 differs from the saved 1.0, so falling back to it would be noticed.
  static void ExpectSample(const SettingsStore& store) {
    EXPECT_EQ(store.GetInt("Gold"), 120);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", 0.6f), 1.0f) << "a whole float stays a float";
    EXPECT_EQ(store.GetString("ListLevel"), "AQ==");
  }

  fs::path folder;
  fs::path file;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartOnlyOnceFlushed) {
  SaveSample();
  SettingsStore store(file);
  ExpectSample(store);
  EXPECT_EQ(store.GetInt("ListLevel", 7), 7) << "a text that is no number reads as the default";
  EXPECT_EQ(store.GetInt("Absent", 3), 3);
  store.SetInt("Gold", 5);  // never flushed: the crash or quit that follows loses only this
  // The temporary store reads the file, not the first store's memory, so it still sees 120 after
  // the unflushed 5.
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 120);
  store.DeleteKey("Gold");
  ASSERT_TRUE(store.Flush());
  // The deletion has to reach the file as well, or the old 120 would come back at the next start.
  EXPECT_FALSE(SettingsStore(file).HasKey("Gold"));
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
  // Three ways to be unusable: cut off in the middle, empty, and valid JSON whose top level is a
  // list instead of an object. The cut number 12 must not be taken as Gold.
  for (const std::string& garbage :
       {std::string("{\"Gold\": 12"), std::string(), std::string("[1, 2]")}) {
    // Emptying the folder makes the numbering start at 1 again for each text.
    fs::remove_all(folder);
    Write(file, garbage);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("Gold", -1), -1) << garbage;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << garbage;
    EXPECT_TRUE(log.Contains("settings.json.corrupt-1")) << garbage;
    EXPECT_EQ(Read(folder / "settings.json.corrupt-1"), garbage) << "kept untouched";
    // The bad file was moved, not copied, so its old name is free for the next save.
    EXPECT_FALSE(fs::exists(file));
  }
  // A second bad file does not overwrite the first one kept aside.
  Write(file, "nonsense");
  SettingsStore store(file);
  // The loop's last round left `.corrupt-1` in place, so this one must take the next number.
  EXPECT_EQ(Read(folder / "settings.json.corrupt-2"), "nonsense");
  store.SetInt("Gold", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 1);
}

TEST_F(SettingsStoreTest, AWriteCutShortByACrashKeepsThePreviousValues) {
  SaveSample();
  // The crash hit after part of the new file had been written to the temporary file.
  Write(fs::path(file) += ".tmp", "{\"Gold\": 99999, \"Music");
  {
    LogCapture log;
    SettingsStore store(file);
    ExpectSample(store);
    // A leftover temporary file is an expected trace of a crash, so it is passed over without a
    // message.
    EXPECT_TRUE(log.lines().empty());
    store.SetInt("Gold", 121);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 121);
  // The next successful flush also clears the stale temporary file away.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(SettingsStoreTest, AFailedFlushIsReportedAndKeepsValuesInMemory) {
  Write(folder / "blocker", "a file where the folder should be");
  SettingsStore store(folder / "blocker" / "settings.json");
  store.SetInt("Gold", 3);
  // Capturing starts after the store is opened, so the one error counted belongs to the flush.
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(store.GetInt("Gold"), 3);
}

TEST_F(SettingsStoreTest, AFileNestedTooDeeplyIsKeptAsideAndNothingCrashes) {
  // Valid JSON, but printing it back would recurse 100,000 deep.
  const std::string deep = "{\"Gold\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  Write(file, deep);
  LogCapture log;
  SettingsStore store(file);
  EXPECT_FALSE(store.HasKey("Gold"));
  EXPECT_TRUE(log.Contains("settings.json.corrupt-1"));
  EXPECT_EQ(Read(folder / "settings.json.corrupt-1"), deep);
  // Flushing straight after loading, with no value set, must succeed too.
  ASSERT_TRUE(store.Flush());
  store.SetInt("Gold", 4);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 4);
}

// The depth check skips strings, so it must find where each one ends: an escaped quote does not
// end it and an escaped backslash does not escape the quote after it. Brackets inside strings
// never count.
TEST_F(SettingsStoreTest, EscapesInsideStringsNeitherHideDeepNestingNorFakeIt) {
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  // These brackets are never closed, so a check that wrongly counted them would see 80 levels.
  const std::string brackets = std::string(40, '[') + std::string(40, '{');
  struct Case {
    const char* what;
    std::string text;
    bool keptAside;
  };
  // In the path row the text holds `"C:\\"`: the first backslash escapes the second, so the quote
  // after them ends the string. A scan that took that quote as escaped would believe it was still
  // inside the string and pass over the 40 real brackets that follow. The last two rows test the
  // opposite mistake, leaving a string too early and counting its brackets.
  const Case cases[] = {
      {"an escaped quote before", R"({"Gold": 7, "Name": "a\"b", "X": )" + deep + "}", true},
      {"a backslash ending a string before", R"({"Gold": 7, "Path": "C:\\", "X": )" + deep + "}",
       true},
      {"a backslash and an escaped quote before", R"({"Gold": 7, "Q": "\\\"", "X": )" + deep + "}",
       true},
      {"a key with brackets and escapes before",
       R"({"Gold": 7, "\"": 1, ")" + brackets + R"(\\": )" + deep + "}", true},
      {"brackets in a string between escaped quotes",
       R"({"Gold": 7, "Name": "\")" + brackets + R"(\"", "X": 1})", false},
      {"brackets in a string after a backslash",
       R"({"Gold": 7, "Name": "\\)" + brackets + R"("})", false},
  };

  for (const Case& c : cases) {
    fs::remove_all(folder);
    Write(file, c.text);
    LogCapture log;
    const SettingsStore store(file);
    EXPECT_EQ(fs::exists(folder / "settings.json.corrupt-1"), c.keptAside) << c.what;
    if (!c.keptAside) {
      EXPECT_EQ(store.GetInt("Gold"), 7) << c.what;
    }
    // The message must name the depth as the cause, so a row set aside for some other reason, such
    // as a syntax error, fails.
    EXPECT_EQ(log.Contains("nested more than"), c.keptAside) << c.what;
  }
}

// 1e400 and -1e999 lie outside the range of a double, which ends near 1.8e308. Both keys read as
// their defaults, while Gold beside them keeps its 50 and the file stays where it is.
TEST_F(SettingsStoreTest, OneNumberTooLargeCostsThatValueNotTheFile) {
  Write(file, "{\"Gold\": 50, \"MusicVolume\": 1e400, \"CurrentLevel\": -1e999}");
  LogCapture log;
  SettingsStore store(file);
  EXPECT_EQ(store.GetInt("Gold"), 50);
  EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", 0.6f), 0.6f);
  EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);
  EXPECT_FALSE(fs::exists(folder / "settings.json.corrupt-1"));
  EXPECT_TRUE(log.Contains("settings.json"));
}

TEST_F(SettingsStoreTest, BytesThatAreNotUtf8AreRepairedWhereTheyEnter) {
  SettingsStore store(file);
  LogCapture log;
  store.SetString("Name", "ab\xff\xc3");
  store.SetInt("Bad\x80Key", 2);
  // One message at least for the text and one for the key.
  EXPECT_GE(log.Count(LogLevel::Error), 2);
  ASSERT_TRUE(store.Flush()) << "the flush neither throws nor fails";
  const SettingsStore reread(file);
  // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte character that never continues, so
  // each becomes its own U+FFFD, the bytes EF BF BD. The key is repaired the same way and is found
  // under its repaired name.
  EXPECT_EQ(reread.GetString("Name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(reread.GetInt("Bad\xEF\xBF\xBDKey"), 2);
}

// What a stored value of another type reads as, and that it is said once, with key and value.
TEST_F(SettingsStoreTest, ValuesOfAnotherTypeReadAsTheNumberTheyHoldOrTheDefault) {
  struct Case {
    const char* stored;
    int asInt;  // GetInt with default -7
    // Null where the value is a plain integer in range and must be read without any message.
    const char* logged;
  };
  // Whole numbers beyond the range of an int are clamped to its nearest end: 2147483648 reads as
  // 2147483647. A fraction such as 12.5 is not rounded but gives the default. The lowest int is
  // written as a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {"1234", 1234, nullptr},
      {"1234.0", 1234, "read as 1234"},
      {"\"1234\"", 1234, "read as 1234"},
      {"\" 56 \"", 56, "read as 56"},
      {"2147483648", 2147483647, "read as 2147483647"},
      {"-2147483649", -2147483647 - 1, "read as -2147483648"},
      {"1e12", 2147483647, "read as 2147483647"},
      {"12.5", -7, "default -7"},
      {"null", -7, "default -7"},
      {"true", -7, "default -7"},
      {"\"12abc\"", -7, "default -7"},
      {"{\"a\": 1}", -7, "default -7"},
      {"18446744073709551615", 2147483647, "read as 2147483647"},
  };
  for (const Case& c : cases) {
    Write(file, std::string("{\"Gold\": ") + c.stored + "}");
    LogCapture log;
    const SettingsStore store(file);
    EXPECT_EQ(store.GetInt("Gold", -7), c.asInt) << c.stored;
    // Read a second time on purpose: the value must be the same, and the count below shows that
    // the message is not repeated.
    EXPECT_EQ(store.GetInt("Gold", -7), c.asInt) << c.stored;
    if (c.logged == nullptr) {
      EXPECT_TRUE(log.lines().empty()) << c.stored;
    } else {
      EXPECT_EQ(log.lines().size(), 1u) << c.stored << ": said once";
      EXPECT_TRUE(log.Contains(c.logged)) << c.stored;
      EXPECT_TRUE(log.Contains("Gold")) << c.stored;
    }
  }
  struct FloatCase {
    const char* stored;
    float asFloat;  // GetFloat with default 0.25
    bool logged;
  };
  // An integer 1 reads as 1.0 but is still reported, since the stored type differs. 1e39 fits a
  // double but not a float, so it is clamped to the largest float.
  const FloatCase floats[] = {
      {"0.5", 0.5f, false}, {"1", 1.0f, true},      {"\"0.75\"", 0.75f, true},
      {"1e39", 3.4028235e38f, true}, {"null", 0.25f, true}, {"[]", 0.25f, true},
  };
  for (const FloatCase& c : floats) {
    Write(file, std::string("{\"MusicVolume\": ") + c.stored + "}");
    LogCapture log;
    const SettingsStore store(file);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", 0.25f), c.asFloat) << c.stored;
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << c.stored;
  }
  Write(file, "{\"ListLevel\": 5}");
  LogCapture log;
  // A number is not turned into text: the 5 is reported and the default comes back.
  EXPECT_EQ(SettingsStore(file).GetString("ListLevel", "AQ=="), "AQ==");
  EXPECT_TRUE(log.Contains("ListLevel"));
}

TEST_F(SettingsStoreTest, MemoryStoreIsCurrentUntilOneIsInstalled) {
  SettingsStore& memory = SettingsStore::Current();
  EXPECT_TRUE(memory.Flush()) << "nothing to write";
  SettingsStore store(file);
  SettingsStore::Install(&store);
  EXPECT_EQ(&SettingsStore::Current(), &store);
  // Uninstalls the local store before it is destroyed; `Current()` must then give the same memory
  // store as at the start, not a new one.
  SettingsStore::Install(nullptr);
  EXPECT_EQ(&SettingsStore::Current(), &memory);
}

}  // namespace
