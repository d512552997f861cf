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
  EXPECT_EQ(store.GetInt("MusicVolume", 7), 7) << "types are kept apart";
  EXPECT_EQ(store.GetInt("Absent", 3), 3);
  store.SetInt("Gold", 5);  // never flushed: the crash or quit that follows loses only this
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 120);
  store.DeleteKey("Gold");
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(SettingsStore(file).HasKey("Gold"));
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
  for (const std::string& garbage :
       {std::string("{\"Gold\": 12"), std::string(), std::string("[1, 2]")}) {
    fs::remove_all(folder);
    Write(file, garbage);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("Gold", -1), -1) << garbage;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << garbage;
    EXPECT_TRUE(log.Contains("settings.json.corrupt-1")) << garbage;
    EXPECT_EQ(Read(folder / "settings.json.corrupt-1"), garbage) << "kept untouched";
    EXPECT_FALSE(fs::exists(file));
  }
  // A second bad file does not overwrite the first one kept aside.
  Write(file, "nonsense");
  SettingsStore store(file);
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
    EXPECT_TRUE(log.lines().empty());
    store.SetInt("Gold", 121);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 121);
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(SettingsStoreTest, AFailedFlushIsReportedAndKeepsValuesInMemory) {
  Write(folder / "blocker", "a file where the folder should be");
  SettingsStore store(folder / "blocker" / "settings.json");
  store.SetInt("Gold", 3);
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(store.GetInt("Gold"), 3);
}

TEST_F(SettingsStoreTest, MemoryStoreIsCurrentUntilOneIsInstalled) {
  SettingsStore& memory = SettingsStore::Current();
  EXPECT_TRUE(memory.Flush()) << "nothing to write";
  SettingsStore store(file);
  SettingsStore::Install(&store);
  EXPECT_EQ(&SettingsStore::Current(), &store);
  SettingsStore::Install(nullptr);
  EXPECT_EQ(&SettingsStore::Current(), &memory);
}

}  // namespace
