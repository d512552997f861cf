#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/level/CheckedLevelList.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelValidator.h"

using namespace game;
using nlohmann::json;

namespace {

// Joins the errors one per line, so a test can search them with a single find and print them all
// when a check fails. A result without errors gives an empty string.
std::string AllErrors(const LevelLoadResult& result) {
  std::string text;
  for (const std::string& e : result.errors) text += e + "\n";
  return text;
}

}  // namespace

TEST(LevelLoaderTest, ReadsEveryPartOfTheFile) {
  json text = SmallLevel();
  // The small level has no tutorial, a single obstacle and a single straight gold run, so the
  // edits here add the parts it lacks: two tutorial zones, an arc of coins and a block with its
  // own length.
  text["tutorial"] = json::parse(
      R"([{ "tag": "TutJump", "z": [37, 38.5] }, { "tag": "TutTab", "z": [55, 56.5] }])");
  text["gold"].push_back(json::parse(
      R"({ "shape": "arc", "lane": 0, "z": 38.6, "count": 5, "spacing": 1, "height": 1.4 })"));
  // This obstacle uses the single "lane" form, while the barrier lists "lanes". Its explicit
  // length of 4 puts the far end at 150 + 4 = 154, clear of the gap at 100 to 110.
  text["obstacles"].push_back(
      json::parse(R"({ "kind": "block", "lane": -1, "z": 150, "length": 4 })"));
  const LevelLoadResult result = ParseJson(text, "small.json");
  ASSERT_TRUE(result.level) << AllErrors(result);
  const LevelData& level = *result.level;
  EXPECT_EQ(level.source, "small.json");
  EXPECT_EQ(level.landscape.theme, LandscapeTheme::Meadow);
  EXPECT_EQ(level.landscape.seed, 7u);
  ASSERT_EQ(level.obstacles.size(), 2u);
  EXPECT_EQ(level.obstacles[0].lanes, (std::vector<int>{-1, 0, 1}));
  EXPECT_FLOAT_EQ(level.obstacles[0].z.to, 40.4f);  // a barrier's own depth
  EXPECT_FLOAT_EQ(level.obstacles[1].z.to, 154.0f);
  // The ride's path runs from the launcher through the waypoints to the landing.
  ASSERT_EQ(level.jumpPoints[0].path.size(), 4u);
  EXPECT_EQ(level.jumpPoints[0].path.front(), glm::vec3(0, 0, 94));
  EXPECT_EQ(level.jumpPoints[0].path.back(), glm::vec3(0, 0, 116));
  EXPECT_EQ(level.tutorialZones[0].kind, TutorialKind::Jump);
  EXPECT_EQ(level.tutorialZones[1].kind, TutorialKind::Tab);
  const std::vector<glm::vec3> arc = CoinPositions(level.gold[1]);
  // With five coins, index 2 is the middle one and index 4 the last, so the arc rises by its full
  // height at 2 and is back at the starting height at 4.
  EXPECT_FLOAT_EQ(arc[2].y, arc[0].y + 1.4f);  // the arc peaks in its middle
  EXPECT_FLOAT_EQ(arc[4].y, arc[0].y);
  // The one gap, 100 to 110, cuts the road in two: the first piece must stop where the gap starts
  // and the second begin where it ends.
  const std::vector<ZRange> pieces = RoadPieces(level);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_FLOAT_EQ(pieces[0].to, 100.0f);
  EXPECT_FLOAT_EQ(pieces[1].from, 110.0f);
}

// One way to spoil a valid level. breakIt either edits the JSON in place or replaces it with a
// JSON string, whose characters are then used as the raw file text; that is how input that is not
// JSON at all gets through.
struct BrokenCase {
  const char* what;
  std::function<void(json&)> breakIt;
  const char* expected;  // the field path and what the message says
};

TEST(LevelLoaderTest, BrokenLevelsNameTheFileAndTheField) {
  const BrokenCase cases[] = {
      {"not JSON", [](json& l) { l = "{"; }, "is not valid JSON"},
      {"unknown obstacle kind", [](json& l) { l["obstacles"][0]["kind"] = "wall"; },
       "obstacles[0].kind: unknown obstacle kind \"wall\""},
      {"lane outside the road", [](json& l) { l["enemies"][1]["lane"] = 2; },
       "enemies[1].lane: 2 is outside -1..1"},
      {"lane in a list outside the road", [](json& l) { l["obstacles"][0]["lanes"][2] = -2; },
       "obstacles[0].lanes[2]: -2 is outside -1..1"},
      {"lane not a number", [](json& l) { l["gold"][0]["lane"] = "left"; },
       "gold[0].lane: expected a whole number, got \"left\""},
      {"unknown field", [](json& l) { l["obstacles"][0]["colour"] = "red"; },
       "obstacles[0].colour: unknown field"},
      {"missing boss arena", [](json& l) { l.erase("boss"); }, "boss: missing"},
      {"gap range out of order",
       [](json& l) {
         // A braced list of plain numbers becomes a JSON array, so this is the range [110,100]
         // with its ends swapped.
         l["gaps"][0]["z"] = {110, 100};
       },
       "gaps[0].z: range [110,100] is out of order"},
      {"unknown hazard", [](json& l) { l["gaps"][0]["hazard"] = "lava"; },
       "gaps[0].hazard: unknown hazard \"lava\""},
      {"unknown tutorial tag",
       [](json& l) { l["tutorial"] = json::parse(R"([{ "tag": "TutDance", "z": [30, 31] }])"); },
       "tutorial[0].tag: unknown tutorial tag \"TutDance\""},
      {"path going backwards", [](json& l) { l["jumpPoints"][0]["path"][1][2] = 99; },
       "jumpPoints[0].path[1]: z 99"},
      {"gap without a jump point", [](json& l) { l["jumpPoints"] = json::array(); },
       "gaps[0]: no jump point carries the hero over z 100..110"},
      {"obstacle over a gap", [](json& l) { l["obstacles"][0]["z"] = 104; },
       "obstacles[0].z: z 104..104.4 is not on one piece of road"},
      {"overlapping obstacles",
       [](json& l) {
         // Pairs that start with a string become a JSON object. The block gives no length, so the
         // case relies on its own depth reaching from z 39 to the barrier that starts at 40.
         l["obstacles"].push_back({{"kind", "block"}, {"lane", 0}, {"z", 39}});
       },
       "obstacles[1]: overlaps obstacles[0]"},
      {"gold inside an obstacle",
       [](json& l) {
         // Coins stand at 38, 39 and 40. Counting from zero, coin 2 is the one inside the barrier,
         // which covers 40 to 40.4.
         l["gold"].push_back({{"lane", 0}, {"z", 38}, {"count", 3}, {"spacing", 1}});
       },
       "gold[1]: coin 2 at z 40 is inside obstacles[0]"},
      {"enemy points out of road order", [](json& l) { l["enemies"][1]["z"] = 50; },
       "enemies[1].z: z 50 comes before enemies[0]"},
      {"enemy standing behind an obstacle", [](json& l) { l["enemies"][0]["z"] = 45; },
       "enemies[0]: obstacles[0] stands in the enemy's lane"},
      {"boss on the road", [](json& l) { l["boss"]["z"] = 195; }, "boss.z: z 195 is on the road"},
      {"impassable road",
       [](json& l) {
         // The valid level already has a barrier across all three lanes, so it is the block, not
         // the full width alone, that closes the road here.
         l["obstacles"].push_back({{"kind", "block"}, {"lanes", {-1, 0, 1}}, {"z", 70}});
       },
       "obstacles[1]: no way through"},
      {"tutorial after the first ride",
       [](json& l) { l["tutorial"] = json::parse(R"([{ "tag": "TutLeft", "z": [150, 151] }])"); },
       "tutorial[0].z: z 150 comes after the first jump point"},
  };
  for (const BrokenCase& c : cases) {
    json level = SmallLevel();
    c.breakIt(level);
    // A string is taken as it is. Dumping it would wrap it in quotes and turn the broken text into
    // valid JSON.
    const std::string text = level.is_string() ? level.get<std::string>() : level.dump();
    const LevelLoadResult result = ParseLevel(text, "broken.json");
    EXPECT_FALSE(result.level) << c.what;
    const std::string errors = AllErrors(result);
    // Putting the file name directly before the expected text also pins the order of the message:
    // file, then field path, then reason. Further errors in the same result are allowed.
    EXPECT_NE(errors.find(std::string("broken.json: ") + c.expected), std::string::npos)
        << c.what << ":\n"
        << errors;
  }
}

TEST(LevelLoaderTest, ReportsEveryFieldErrorAtOnce) {
  json level = SmallLevel();
  level["obstacles"][0]["kind"] = "wall";
  level["enemies"][0]["lane"] = 5;
  level["landscape"]["theme"] = "moon";
  const LevelLoadResult result = ParseJson(level, "three.json");
  EXPECT_FALSE(result.level);
  // An exact count checks both sides: reading goes on after the first bad field, and none of the
  // three mistakes brings a follow-on error with it.
  EXPECT_EQ(result.errors.size(), 3u) << AllErrors(result);
}

TEST(LevelLoaderTest, MissingShippedLevelLogsItsNameAndLoadsNothing) {
  engine::LogCapture log;
  // One past the count is the first number that no shipped level has, so the test holds however
  // many levels there are.
  EXPECT_FALSE(LoadShippedLevel(CountShippedLevels() + 1));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  const std::string expected = "level" + std::to_string(CountShippedLevels() + 1) + ".json";
  EXPECT_TRUE(log.Contains(expected)) << log.lines()[0].text;
}

// Files far beyond any authored level are refused up front, with the count or depth at fault,
// rather than crashing (deep nesting) or stalling the game (huge lists).
TEST(LevelLoaderTest, OversizedFilesAreRefusedWithTheLimitTheyBreak) {
  auto repeated = [](const json& item, size_t n) {
    json list = json::array();
    for (size_t i = 0; i < n; ++i) list.push_back(item);
    return list;
  };
  const BrokenCase cases[] = {
      {"nested 100,000 deep",
       [](json& l) {
         l.erase("name");  // the deep value takes its place, so the reader reports on it
         std::string text = l.dump();
         text.insert(1, "\"name\": " + std::string(100000, '[') + std::string(100000, ']') + ",");
         l = text;
       },
       "is nested more than 16 deep"},
      {"nested deep after strings with escapes",
       [](json& l) {
         l["name"] = "a \"quote and C:\\";  // the check must see where each string ends
         std::string text = l.dump();
         text.insert(text.size() - 1, R"(, "note": "\\", "deep": )" + std::string(40, '[') +
                                          std::string(40, ']'));
         l = text;
       },
       "is nested more than 16 deep"},
      {"5,000 obstacles", [&](json& l) { l["obstacles"] = repeated(l["obstacles"][0], 5000); },
       "obstacles: 5000 entries, at most 400"},
      {"5,000 gold runs", [&](json& l) { l["gold"] = repeated(l["gold"][0], 5000); },
       "gold: 5000 entries, at most 400"},
      {"more coins than a level holds",
       [&](json& l) {
         l["gold"] = repeated({{"lane", 1}, {"z", 20}, {"count", 60}, {"spacing", 2}}, 40);
       },
       "gold: 2400 coins, at most 2000"},
      {"a lane list of thousands", [&](json& l) { l["obstacles"][0]["lanes"] = repeated(0, 5000); },
       "obstacles[0].lanes: 5000 entries, at most 3"},
      {"a ride through ten thousand waypoints",
       [&](json& l) {
         l["jumpPoints"][0]["path"] = repeated({0, 3, 101}, 10000);
       },
       "jumpPoints[0].path: 10000 entries, at most 64"},
      {"a name of a megabyte", [](json& l) { l["name"] = std::string(2 << 20, 'a'); },
       "is 2097" /* bytes */},
  };
  for (const BrokenCase& c : cases) {
    json level = SmallLevel();
    c.breakIt(level);
    const std::string text = level.is_string() ? level.get<std::string>() : level.dump();
    const LevelLoadResult result = ParseLevel(text, "huge.json");
    EXPECT_FALSE(result.level) << c.what;
    const std::string errors = AllErrors(result);
    EXPECT_NE(errors.find(std::string("huge.json: ") + c.expected), std::string::npos)
        << c.what << ":\n"
        << errors.substr(0, 400);
    EXPECT_LT(result.errors.size(), 10u) << c.what << ": one line for the limit, not one per item";
  }
}

// A level file missing from the middle costs only its own number: the later levels still count,
// and the missing one is named when it is asked for.
TEST(LevelLoaderTest, AMissingFileInTheMiddleDoesNotDropTheLevelsAfterIt) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder. Clearing
  // it first removes what an earlier run may have left.
  const fs::path root = fs::temp_directory_path() / ("level-hole-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "levels");
  std::string index;
  // Number 3 is left out of both the folder and the index.
  for (int n : {1, 2, 4, 5}) {
    const std::string name = "levels/level" + std::to_string(n) + ".json";
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(root / name) << SmallLevel().dump();
    index += name + "\n";
  }
  std::ofstream(root / engine::AssetFiles::kIndexName) << index;
  // The roots belong to the whole process, so they are saved here and restored at the end;
  // otherwise later tests would look for levels in a deleted folder.
  const std::vector<fs::path> saved = engine::AssetFiles::Roots();
  engine::AssetFiles::SetRoots({root});

  // Four files exist, yet the count is 5: it follows the highest number, not the number of files.
  EXPECT_EQ(CountShippedLevels(), 5);
  EXPECT_EQ(MissingShippedLevels(), std::vector<int>{3});
  EXPECT_TRUE(LoadShippedLevel(5));
  engine::LogCapture log;
  EXPECT_FALSE(LoadShippedLevel(3));
  EXPECT_TRUE(log.Contains("level3.json")) << "the file, not the template";

  engine::AssetFiles::SetRoots(saved);
  fs::remove_all(root);
}

// A level read again skips its checks only while its file is unchanged: an edit is read afresh,
// also one checked ahead, and a broken file is reported every time it is asked for.
TEST(LevelLoaderTest, ALevelReadAgainFollowsItsFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("level-again-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "levels");
  std::ofstream(root / engine::AssetFiles::kIndexName) << "levels/level1.json\n";
  const std::vector<fs::path> saved = engine::AssetFiles::Roots();
  engine::AssetFiles::SetRoots({root});
  const auto write = [&](const std::string& text) {
    std::ofstream(root / "levels/level1.json", std::ios::trunc) << text;
  };
  nlohmann::json level = SmallLevel();
  for (const char* name : {"First", "First", "Second"}) {
    level["name"] = name;
    write(level.dump());
    const std::optional<LevelData> loaded = LoadShippedLevel(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, name);
  }
  // Checked ahead on the prefetching thread: the load finds the new text's level.
  level["name"] = "Third";
  write(level.dump());
  PrefetchShippedLevel(1);
  const std::optional<LevelData> ahead = LoadShippedLevel(1);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->name, "Third");
  // A check held off for an hour starts at once when hurried, and ends within the wait.
  level["name"] = "Fourth";
  write(level.dump());
  PrefetchShippedLevel(1, 3600.0);
  EXPECT_TRUE(HurryShippedLevelChecks(20.0));
  EXPECT_TRUE(HurryShippedLevelChecks(0.0));  // nothing left to wait for
  const std::optional<LevelData> hurried = LoadShippedLevel(1);
  ASSERT_TRUE(hurried);
  EXPECT_EQ(hurried->name, "Fourth");

  write("{ broken");
  for (int i = 0; i < 2; ++i) {
    engine::LogCapture log;
    PrefetchShippedLevel(1);  // says nothing itself
    EXPECT_FALSE(LoadShippedLevel(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << i;
    EXPECT_TRUE(log.Contains("level1.json")) << i;
  }
  engine::AssetFiles::SetRoots(saved);
  fs::remove_all(root);
}

// The build's list of checked levels lets a file skip only the route search, and only with the
// very bytes and version listed: an edit, another version or no list gets the full check and
// its error line, and the placement checks are made in every case. Both ways a level is read,
// at once and checked ahead, follow the list. The level's road is blocked, so only a skipped
// route search lets it load.
TEST(LevelLoaderTest, OnlyTheListedBytesSkipTheRouteSearch) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("level-list-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "levels");
  std::ofstream(root / engine::AssetFiles::kIndexName)
      << "levels/checked.txt\nlevels/level1.json\n";
  const std::vector<fs::path> saved = engine::AssetFiles::Roots();
  engine::AssetFiles::SetRoots({root});

  enum class List { Listed, OtherVersion, None };
  struct Case {
    const char* what;
    List list;
    bool edited;        // a byte added to the file after it was listed
    bool badPlacement;  // an obstacle over the gap as well
    const char* error;  // nullptr: the level loads
  };
  const Case cases[] = {
      {"listed", List::Listed, false, false, nullptr},
      {"edited after listing", List::Listed, true, false, "obstacles[1]: no way through"},
      {"a list of another version", List::OtherVersion, false, false,
       "obstacles[1]: no way through"},
      {"no list", List::None, false, false, "obstacles[1]: no way through"},
      {"listed with a broken placement", List::Listed, false, true,
       "obstacles[0].z: z 104..104.4 is not on one piece of road"},
  };
  for (const Case& c : cases) {
    for (const bool ahead : {false, true}) {
      const std::string what = std::string(c.what) + (ahead ? ", checked ahead" : "");
      json level = SmallLevel();
      level["name"] = what;  // a text of its own, so no earlier read of the file is reused
      level["obstacles"].push_back({{"kind", "block"}, {"lanes", {-1, 0, 1}}, {"z", 70}});
      if (c.badPlacement) level["obstacles"][0]["z"] = 104;
      const std::string text = level.dump();
      fs::remove(root / CheckedLevelListPath());
      if (c.list == List::Listed)
        std::ofstream(root / CheckedLevelListPath())
            << FormatCheckedLevelList({{"level1.json", text}});
      if (c.list == List::OtherVersion) {
        std::string list = FormatCheckedLevelList({{"level1.json", text}});
        list.replace(0, list.find('\n'), "route-check " + std::to_string(kRouteCheckVersion + 1));
        std::ofstream(root / CheckedLevelListPath()) << list;
      }
      std::ofstream(root / "levels/level1.json", std::ios::trunc) << text << (c.edited ? " " : "");

      engine::LogCapture log;
      if (ahead) {
        PrefetchShippedLevel(1);
        EXPECT_TRUE(HurryShippedLevelChecks(20.0)) << what;
      }
      const std::optional<LevelData> loaded = LoadShippedLevel(1);
      EXPECT_EQ(loaded.has_value(), c.error == nullptr) << what;
      if (loaded) {
        EXPECT_EQ(loaded->name, what);
      }
      if (c.error != nullptr) {
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << what;
        EXPECT_TRUE(log.Contains(std::string("level1.json: ") + c.error)) << what;
      }
    }
  }
  engine::AssetFiles::SetRoots(saved);
  fs::remove_all(root);
}
