/*
 * Checks that progress survives in the settings file: first-play defaults, int arrays kept as
 * Base64 text, gold and the stored level counts. The fixture gives each test its own SettingsStore
 * on disk and installs it as the one game code uses. Tests change values through that store or
 * through GoldManager, then open the same file a second time to see what was really written.
 * GoldManager's balance is static and shared by the tests, so the fixture sets it back to 0.
 */
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/Base64.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GoldManager.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeySave.h"

using namespace game;
using engine::LogCapture;
using engine::SettingsStore;

namespace {

// A store in its own file, installed as the game's store for the test.
class SavedProgressTest : public ::testing::Test {
 protected:
  SavedProgressTest() {
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("saved-progress-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    std::filesystem::remove_all(folder);
    store = std::make_unique<SettingsStore>(folder / "settings.json");
    SettingsStore::Install(store.get());
    GoldManager::gold = 0;
  }
  ~SavedProgressTest() override {
    // Uninstalled first, because the store member is destroyed only after this body ends and game
    // code must not keep a pointer to it.
    SettingsStore::Install(nullptr);
    std::filesystem::remove_all(folder);
  }
  // What the next run of the game would read.
  SettingsStore Reopened() const { return SettingsStore(folder / "settings.json"); }

  std::filesystem::path folder;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(SavedProgressTest, FreshInstallReadsTheDefaults) {
  LogCapture log;
  EXPECT_EQ(GoldManager::GetGold(), 0);
  EXPECT_EQ(store->GetInt(KeySave::LevelUpgradeAtk, 1), 1);
  EXPECT_EQ(store->GetInt(KeySave::IsDoneTutorial), 0);
  // No value under the key and a stored empty array both read as empty; the log tells a broken
  // value from these.
  EXPECT_TRUE(IntArrayStore::GetIntArray(KeySave::ListLevel).empty());
  EXPECT_TRUE(log.lines().empty()) << "an absent array is not an error";
}

// A first-play flag that reads as unset must not reset the progress the file still holds.
TEST_F(SavedProgressTest, FirstPlayDefaultsNeverOverwriteProgressThatIsThere) {
  // Three ways for the flag to read as unset: missing, a number written as 1.0, and null. Each
  // must end with FirstPlay stored as 1.
  for (const char* flag : {"", "\"FirstPlay\": 1.0, ", "\"FirstPlay\": null, "}) {
    // No game code runs between this reset and the Install below, since the installed pointer
    // still names the store just freed.
    store.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the store opens the file.
    std::ofstream(folder / "settings.json")
        << "{" << flag << "\"CurrentLevel\": 4, \"CurrentLevelUI\": 9, \"SoundVolume\": 0.2}";
    store = std::make_unique<SettingsStore>(folder / "settings.json");
    SettingsStore::Install(store.get());
    SetFirstPlayData(*store);
    const SettingsStore next = Reopened();
    EXPECT_EQ(next.GetInt(KeySave::CurrentLevel, 1), 4) << flag;
    EXPECT_EQ(next.GetInt(KeySave::CurrentLevelUI), 9) << flag;
    EXPECT_FLOAT_EQ(next.GetFloat(KeySave::SoundVolume), 0.2f) << flag;
    // MusicVolume is in none of the three files. For the missing and the null flag it must get its
    // default, while the 1.0 case is left unchecked.
    if (std::string(flag).find("1.0") == std::string::npos) {
      EXPECT_FLOAT_EQ(next.GetFloat(KeySave::MusicVolume), 0.6f) << flag << ": absent, so set";
    }
    EXPECT_EQ(next.GetInt(KeySave::FirstPlay), 1) << flag;
  }
}

TEST_F(SavedProgressTest, ArraysAreStoredAsBase64AndFlushed) {
  struct Case {
    std::vector<int> values;
    std::string stored;
  };
  // The bytes are a type byte of 1, then four bytes for each int, lowest first. {1, 2, 3} makes 1
  // + 3 * 4 = 13 bytes, which is 20 characters of Base64; 258 is stored as 02 01 00 00; an empty
  // array is the type byte alone.
  const std::vector<Case> cases = {
      {{1, 2, 3}, "AQEAAAACAAAAAwAAAA=="},
      {{}, "AQ=="},
      {{-1}, "Af////8="},
      {{INT_MIN, INT_MAX, 258}, "AQAAAID///9/AgEAAA=="},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IntArrayStore::SetIntArray(KeySave::ListLevel, c.values));
    EXPECT_EQ(Reopened().GetString(KeySave::ListLevel), c.stored) << "written and flushed";
    EXPECT_EQ(IntArrayStore::GetIntArray(KeySave::ListLevel), c.values) << c.stored;
  }
}

TEST_F(SavedProgressTest, BrokenArrayValuesReadAsEmptyWithAnErrorLine) {
  struct Case {
    std::string stored;
    std::string line;
  };
  // Length is judged after decoding: 6 bytes leave 5 behind the type byte, which is no multiple of
  // 4. AAEAAAA= has a fitting length of 5 bytes, so it gets as far as the type check and its
  // different message.
  const std::vector<Case> cases = {
      {"AQEAAAAC", "Corrupt preference file for ListLevel"},  // 6 bytes
      {"", "Corrupt preference file for ListLevel"},          // no bytes at all
      {"AAEAAAA=", "ListLevel is not a Int32 array"},         // type byte 0
      {"AQ=", "Corrupt preference file for ListLevel"},       // not Base64
      {"A Q==", "Corrupt preference file for ListLevel"},
  };
  for (const Case& c : cases) {
    store->SetString(KeySave::ListLevel, c.stored);
    // Starts after the write, so the count covers the read alone.
    LogCapture log;
    EXPECT_TRUE(IntArrayStore::GetIntArray(KeySave::ListLevel).empty()) << c.stored;
    ASSERT_EQ(log.lines().size(), 1u) << c.stored;
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    // rfind with position 0 matches only at the start, which leaves the rest of the line free.
    EXPECT_EQ(log.lines()[0].text.rfind(c.line, 0), 0u) << log.lines()[0].text;
  }
  store->SetInt(KeySave::ListLevel, 7);  // wrong type in the store: the store says so too
  LogCapture log;
  EXPECT_TRUE(IntArrayStore::GetIntArray(KeySave::ListLevel).empty());
  // At least one, not exactly one, as both the store and the array reader may report the wrong
  // type.
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
  for (const auto& line : log.lines()) EXPECT_NE(line.text.find("ListLevel"), std::string::npos);
}

TEST(Base64Test, DecodesOnlyWellFormedText) {
  // Covers lengths that are no multiple of 4, padding that is too long, too early or followed by
  // more text, and a character outside the alphabet.
  const std::vector<std::string> bad = {"A",    "AB",   "ABC",      "=AAA",
                                        "A===", "AA=A", "AA==AAAA", "AA*A"};
  for (const std::string& text : bad) EXPECT_FALSE(Base64::Decode(text)) << text;
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 250, 251, 252, 253};
  // Lengths 0 to 7 go through every remainder by 3, and so through each padding: none, two signs
  // and one.
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << n;
  }
}

// Adds nothing to Behaviour; the tests need some component to act as the notice layer or as the
// earner of gold.
class Notice : public engine::Behaviour {};

TEST_F(SavedProgressTest, GoldChangesAreSavedAtOnce) {
  store->SetInt(KeySave::Gold, 40);
  // Gold() returns the balance in memory, while GetGold() first loads it from the store.
  EXPECT_EQ(GoldManager::Gold(), 0) << "not loaded yet";
  EXPECT_EQ(GoldManager::GetGold(), 40);

  GoldManager::AddGold(5);  // no notice layer in the scene
  EXPECT_EQ(GoldManager::gold, 45);
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), 45);
  // 45 - 50 is saved as -5: GoldManager does not stop at zero.
  GoldManager::MinusGold(50);
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), -5) << "callers check the balance";

  GoldManager::SetGold(100);
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), -5) << "the property does not touch the store";
  // Loading again replaces the 100 set in memory with the -5 still in the store.
  EXPECT_EQ(GoldManager::GetGold(), -5);
}

TEST_F(SavedProgressTest, GoldStopsAtTheEndsOfAnIntInsteadOfWrappingRound) {
  struct Row {
    int stored;
    bool add;
    int amount;
    int expected;
  };
  // The first and third rows pass an end of the range and stop there: INT_MAX - 40 + 250 gives
  // INT_MAX. The last two use a huge amount but end in range, so the limit must apply to the
  // result and not to the amount.
  const Row rows[] = {
      {INT_MAX - 40, true, 250, INT_MAX},
      {INT_MAX, true, INT_MAX, INT_MAX},
      {INT_MIN + 5, false, 50, INT_MIN},
      {INT_MAX, false, INT_MAX, 0},
      {-5, true, INT_MAX, INT_MAX - 5},
  };
  for (const Row& row : rows) {
    store->SetInt(KeySave::Gold, row.stored);
    // Loads this row's balance, as memory still holds the result of the row before.
    GoldManager::GetGold();
    row.add ? GoldManager::AddGold(row.amount) : GoldManager::MinusGold(row.amount);
    EXPECT_EQ(GoldManager::Gold(), row.expected) << row.stored << (row.add ? " + " : " - ")
                                                 << row.amount;
    EXPECT_EQ(Reopened().GetInt(KeySave::Gold), row.expected);
  }
}

// GetInt limits these keys itself: upgrade levels to 1..100000, the two level counters to
// 0..100000. The value in range, 7, comes back unchanged.
TEST_F(SavedProgressTest, StoredCountsAreBoundedWhereTheyAreRead) {
  const std::string* const levels[] = {&KeySave::LevelUpgradeAtk, &KeySave::LevelUpgradeHp,
                                       &KeySave::LevelUpgradeDef};
  for (const std::string* key : levels) {
    store->SetInt(*key, INT_MAX);
    EXPECT_EQ(store->GetInt(*key, 1), 100000) << *key;
    store->SetInt(*key, INT_MIN);
    EXPECT_EQ(store->GetInt(*key, 1), 1) << *key;
    store->SetInt(*key, 7);
    EXPECT_EQ(store->GetInt(*key, 1), 7) << *key;
  }
  for (const std::string* key : {&KeySave::CurrentLevelUI, &KeySave::LevelChooseUI}) {
    store->SetInt(*key, INT_MAX);
    EXPECT_EQ(store->GetInt(*key), 100000) << *key;
    store->SetInt(*key, -3);
    EXPECT_EQ(store->GetInt(*key), 0) << *key;
  }
  LogCapture log;
  store->SetInt(KeySave::CurrentLevelUI, 2000000000);
  // Two reads of one bad value give one error line, even though other bad values of this key were
  // read above.
  store->GetInt(KeySave::CurrentLevelUI);
  store->GetInt(KeySave::CurrentLevelUI);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "said once, naming the key";
  EXPECT_TRUE(log.Contains("CurrentLevelUI"));
}

TEST_F(SavedProgressTest, AddGoldShowsTheRewardWhileTheNoticeLayerExists) {
  engine::World world;
  Notice& notice = world.CreateObject("NotiRW").AddBehaviour<Notice>();
  std::vector<std::pair<int, int>> shown;
  GoldManager::SetRewardNotice(&notice, [&](int type, int num) { shown.emplace_back(type, num); });
  GoldManager::AddGold(7);
  engine::Destroy(&notice.gameObject());
  // The frame runs after Destroy, so the layer is gone by the second AddGold: 3 is saved but not
  // shown, and the balance is 7 + 3 = 10.
  world.Frame(1.0f / 60.0f);
  GoldManager::AddGold(3);
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 7}}));
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), 10);
}

// Pick-ups, kills and the boss reward all earn through one call: balance, the level's take and
// one UpdateCoin from the earner; without a level host only the balance and the post remain.
TEST_F(SavedProgressTest, EarnGoldIsTheWholeTransaction) {
  engine::World world;
  std::vector<std::pair<EventID, engine::Behaviour*>> posted;
  EventDispatcher::SetPostObserver([&](EventID id, engine::Behaviour* sender, const std::any&) {
    posted.emplace_back(id, sender);
  });
  EventDispatcher::Instance();
  Notice& earner = world.CreateObject("Hero").AddBehaviour<Notice>();

  GoldManager::EarnGold(5, earner);
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), 5);
  EXPECT_EQ(posted,
            (std::vector<std::pair<EventID, engine::Behaviour*>>{{EventID::UpdateCoin, &earner}}));

  GamePlayManager& host = world.CreateObject("GamePlayManager").AddBehaviour<GamePlayManager>();
  ASSERT_EQ(GamePlayManager::instance.get(), &host);
  // Starts the level's take at 10, apart from the balance of 5, so the two sums differ: 17 for the
  // level and 12 for the balance.
  host.GoldHasGot = 10;
  GoldManager::EarnGold(7, earner);
  EXPECT_EQ(host.GoldHasGot, 17);
  EXPECT_EQ(GoldManager::Gold(), 12);
  EXPECT_EQ(Reopened().GetInt(KeySave::Gold), 12);
  EXPECT_EQ(posted.size(), 2u);
  // The observer writes to a local vector, so it has to be removed before the test returns.
  EventDispatcher::SetPostObserver(nullptr);
}

}  // namespace
