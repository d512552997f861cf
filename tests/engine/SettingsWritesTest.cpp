/*
 * Drives a settings store against a real file and judges it by what a second store, opened on the
 * same path, reads back. Once background writes are started, the order is set, Flush, EndFrame,
 * Finish. Flush leaves the file as it was, EndFrame hands the frame's changes to the writer, and
 * Finish waits for that writer and returns whether the writing worked. Reading the file before
 * Finish would race the writer.
 */
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsFrameWrites.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives a test its own folder, named by process id and test name, so that test processes running
// side by side do not touch one another's files.
class SettingsWritesTest : public ::testing::Test {
 protected:
  SettingsWritesTest() {
    folder = fs::temp_directory_path() /
             ("settings-writes-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by a run that crashed could have this very name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "settings.json";
  }
  ~SettingsWritesTest() override { fs::remove_all(folder); }

  // What a fresh run would read.
  int StoredGold() const { return SettingsStore(file).GetInt("Gold", -1); }
  // Counts names that contain ".tmp"; zero after the store is gone means its writes left no
  // half-made file behind.
  int Temporaries() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    return count;
  }

  fs::path folder;
  fs::path file;
};

TEST_F(SettingsWritesTest, AFramesFlushesReachTheDiskAtItsEndInOrderAndOnExit) {
  {
    SettingsStore store(file);
    store.StartBackgroundWrites();
    store.SetInt("Gold", 1);
    store.Flush();
    store.SetInt("Gold", 2);
    EXPECT_TRUE(store.Flush());
    // -1 is StoredGold's fallback: the file does not hold the key yet, even after two flushes.
    EXPECT_EQ(StoredGold(), -1) << "nothing written inside the frame";
    store.EndFrame();
    ASSERT_TRUE(store.Finish());
    EXPECT_EQ(StoredGold(), 2) << "the frame's last value";

    // Many frames in a row: whatever the writer skips, the newest snapshot is the one kept.
    for (int gold = 3; gold <= 300; ++gold) {
      // Hands over 298 frames without waiting in between, so the writer may fall behind; the
      // Finish below is the first wait.
      store.SetInt("Gold", gold);
      store.Flush();
      store.EndFrame();
    }
    ASSERT_TRUE(store.Finish());
    EXPECT_EQ(StoredGold(), 300);

    store.SetInt("Gold", 301);
    // The closing brace destroys the store, and that alone has to bring 301 to the disk.
    store.Flush();  // the frame never ends: the app is closing
  }
  EXPECT_EQ(StoredGold(), 301) << "the pending write is finished on exit";
  EXPECT_EQ(Temporaries(), 0);
}

TEST_F(SettingsWritesTest, TheWorldsFrameHandsItsWritesOver) {
  SettingsStore store(file);
  // The world is never given the store directly; installing it is what lets the frame's system
  // reach it.
  SettingsStore::Install(&store);
  store.StartBackgroundWrites();
  World world;
  // Called for its effect, not its result: the system has to be in the world before the frame
  // runs.
  world.GetSystem<SettingsFrameWrites>();
  store.SetInt("Gold", 7);
  store.Flush();
  // Stands in for the EndFrame call that the other tests make themselves.
  world.Frame(1.0f / 60.0f);
  store.Finish();
  // The store is a local, so the installed pointer has to be cleared before it goes out of scope.
  SettingsStore::Install(nullptr);
  EXPECT_EQ(StoredGold(), 7);
}

TEST_F(SettingsWritesTest, StaleTemporaryFilesAreRemovedButALiveProcesssFileIsKept) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and static destructors that the child copied from the test
  // process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process id that is surely gone
  const fs::path legacy = folder / "settings.json.tmp";
  const fs::path dead = folder / ("settings.json.tmp-" + std::to_string(child) + "-1");
  // The parent of this test process is still running, so its id serves as a live owner other than
  // ourselves.
  const fs::path live = folder / ("settings.json.tmp-" + std::to_string(::getppid()) + "-4");
  const fs::path other = folder / "other.json.tmp-1-1";
  // The stream is a temporary closed at the end of its statement, so the files are on disk before
  // the store opens.
  for (const fs::path& p : {legacy, dead, live, other}) std::ofstream(p) << "{";

  // Construction alone does the cleaning; nothing is set or flushed here.
  SettingsStore store(file);

  EXPECT_FALSE(fs::exists(legacy));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live)) << "another process may be writing it right now";
  EXPECT_TRUE(fs::exists(other)) << "not ours";
}

TEST_F(SettingsWritesTest, AFailedBackgroundWriteIsLoggedAndReportedByFinish) {
  // A plain file in the place of a folder makes the write fail whatever rights the user has, root
  // included.
  std::ofstream(folder / "plain") << "a file, not a folder";
  SettingsStore store(folder / "plain" / "settings.json");
  store.StartBackgroundWrites();
  LogCapture log;
  store.SetInt("Gold", 5);
  // Flush still returns true, because the write has not been tried yet; the failure comes out at
  // Finish.
  EXPECT_TRUE(store.Flush());
  store.EndFrame();
  EXPECT_FALSE(store.Finish());
  EXPECT_TRUE(log.Contains("Could not write settings file"));
  EXPECT_EQ(store.GetInt("Gold"), 5) << "the value stays in memory";
}

// The writer is handed each frame's changes, not a copy of the store: whatever mix of writes,
// removals and clearing a frame makes, the file ends as the store is.
TEST_F(SettingsWritesTest, WhatAFrameChangesReachesTheDiskAsTheStoreHasIt) {
  using Step = std::function<void(SettingsStore&)>;
  // Expected contents after each frame: Before 9, Gold 1, A 2; then Before, Gold, B "x"; then C 3
  // alone, as DeleteAll also drops Before; then D 0.5 alone, as C is set and deleted within one
  // frame; then the same again.
  const std::vector<std::vector<Step>> frames = {
      {[](SettingsStore& s) { s.SetInt("Gold", 1); }, [](SettingsStore& s) { s.SetInt("A", 2); }},
      {[](SettingsStore& s) { s.DeleteKey("A"); }, [](SettingsStore& s) { s.SetString("B", "x"); }},
      {[](SettingsStore& s) { s.DeleteAll(); }, [](SettingsStore& s) { s.SetInt("C", 3); }},
      {[](SettingsStore& s) { s.SetInt("C", 4); }, [](SettingsStore& s) { s.DeleteKey("C"); },
       [](SettingsStore& s) { s.SetFloat("D", 0.5f); }},
      {},  // a flush with nothing changed
  };
  SettingsStore store(file);
  store.SetInt("Before", 9);  // set before the writer starts: in its copy from the start
  store.StartBackgroundWrites();
  for (const std::vector<Step>& frame : frames) {
    for (const Step& step : frame) step(store);
    store.Flush();
    store.EndFrame();
    // Finish does not end background writing: the next round hands over more changes to the same
    // store.
    ASSERT_TRUE(store.Finish());
    EXPECT_EQ(SettingsStore(file).values(), store.values()) << store.values().dump();
  }
}

}  // namespace
