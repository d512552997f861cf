/*
 * Checks that gameplay events reach the analytics services and the event file in the form and
 * number expected. A logger living in a test world hands each event to its service, which keeps
 * the records in memory for the test to read and, when given an event file, appends them there as
 * JSON lines. The fake device decides whether the game counts as online, and the last tests cover
 * the time stop around the social SDK's own screen and the rotation of the file. Device, time
 * scale and clock holds are global, so each test has to leave them as it found them.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/EventLogFile.h"
#include "game/services/LocalAnalyticsService.h"
#include "game/services/LocalSocialAnalyticsService.h"
#include "game/services/SocialEventLogger.h"
#include "game/shell/GameClock.h"

namespace game {
namespace {

// Parses each line as a JSON document of its own. A blank or half-written line makes parse throw,
// so a damaged record fails the test instead of being skipped, while a file that cannot be opened
// gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { engine::Device::Install(&device); }
  // The body runs before the members are destroyed, so the device is uninstalled while it still
  // exists. The time scale is static and would carry over into the next test.
  ~AnalyticsTest() override {
    engine::Time::timeScale = 1.0f;
    engine::Device::Install(nullptr);
  }

  template <class Logger, class Service>
  Logger& Create(const std::shared_ptr<Service>& service) {
    // The service is assigned while the scope is still open, so the logger already holds it when
    // the scope closes and the first frame runs.
    engine::World::BuildScope scope(world);
    Logger& logger = world.CreateObject("Logger").AddBehaviour<Logger>();
    logger.service = service;
    return logger;
  }

  const testing_support::TempFolder folder{"analytics"};
  engine::FakeDevice device;
  engine::World world;
};

TEST_F(AnalyticsTest, OneAppOpenPerStartEvenWithASecondLogger) {
  auto file = std::make_shared<EventLogFile>(folder / "analytics.jsonl");
  auto service = std::make_shared<LocalAnalyticsService>(file);
  AnalyticsLogger& first = Create<AnalyticsLogger>(service);
  Create<AnalyticsLogger>(service);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(AnalyticsLogger::instance.get(), &first);
  EXPECT_EQ(world.FindObjectsOfType<AnalyticsLogger>().size(), 1u) << "the second destroyed itself";
  ASSERT_EQ(service->events.size(), 1u);
  EXPECT_EQ(service->events[0]["event"], LocalAnalyticsService::kAppOpen);
  EXPECT_TRUE(service->collectionEnabled);
  const auto lines = ReadLines(file->path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(lines[0]["event"], "app_open");
}

TEST_F(AnalyticsTest, ARecordEchoedToTheLogIsTheLineWritten) {
  auto file = std::make_shared<EventLogFile>(folder / "echoed.jsonl");
  file->echoToLog = true;
  engine::LogCapture log;
  ASSERT_TRUE(file->Append({{"service", "analytics"}, {"event", "level_start"}}));
  const auto lines = ReadLines(file->path());
  ASSERT_EQ(lines.size(), 1u);
  // A JSON object here keeps its keys sorted, so parsing the line and dumping it again gives the
  // same text in whatever order the fields were listed.
  EXPECT_TRUE(log.Contains("Analytics " + lines[0].dump())) << "the console shows what the file holds";
}

TEST_F(AnalyticsTest, ParameterisedEventsGoOnlineOnlyAndCustomOnesAlways) {
  auto service = std::make_shared<LocalAnalyticsService>();
  AnalyticsLogger& logger = Create<AnalyticsLogger>(service);
  // Drops what the logger sent on starting, so the indexes below count only this test's own
  // events.
  service->events.clear();
  device.internet = false;
  logger.LogEventParams("Shop", "item", "sword");
  logger.LogEventParams("Score", "value", 12.5);
  logger.PostEventCustom("Offline");
  device.internet = true;
  logger.LogEventParams("Shop", "item", "sword");
  logger.LogEventParams("Score", "value", 12.5);
  // Five calls leave three events: the two offline ones with parameters are dropped, not queued,
  // or they would turn up here once the device is online.
  ASSERT_EQ(service->events.size(), 3u);
  EXPECT_EQ(service->events[0]["event"], "Offline");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(service->events[1]["parameters"], (nlohmann::json{{"item", "sword"}}));
  EXPECT_EQ(service->events[2]["parameters"], (nlohmann::json{{"value", 12.5}}));
}

TEST_F(AnalyticsTest, PostLevelWaitsForTheSocialSdkAndFeedbackDoesNot) {
  auto service = std::make_shared<LocalSocialAnalyticsService>(nullptr, /*deferInit=*/true);
  SocialEventLogger& logger = Create<SocialEventLogger>(service);
  logger.PostLevel(3);
  logger.SendFeedBack("too hard");
  ASSERT_EQ(service->events.size(), 1u);
  EXPECT_EQ(service->events[0]["event"], "UserFeedBack");
  EXPECT_FALSE(service->events[0].contains("valueToSum"));
  EXPECT_EQ(service->events[0]["parameters"], (nlohmann::json{{"Content", "too hard"}}));
  service->CompleteInit();
  logger.PostLevel(3);
  logger.PostLevel(12);
  // Feedback plus two levels: the level posted before init was discarded, not held back until
  // CompleteInit.
  ASSERT_EQ(service->events.size(), 3u);
  EXPECT_EQ(service->events[1]["event"], "PlayLevel3");
  EXPECT_EQ(service->events[1]["valueToSum"], 1.0);
  EXPECT_EQ(service->events[2]["event"], "PlayLevel12");
}

TEST_F(AnalyticsTest, TheSocialSdkHidingTheGameStopsTimeAndShowingItGivesBackOnlyItsOwnStop) {
  auto service = std::make_shared<LocalSocialAnalyticsService>();
  Create<SocialEventLogger>(service);
  // The expected scales follow the lowest one held: 0.7 under the SDK's stop gives 0, and 0.7
  // again once that stop is lifted. With a pause at 0 as well, lifting the stop changes nothing.
  GameClock::Hold(GameClock::kStrike, 0.7f);
  service->HideGame();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  service->ShowGame();
  EXPECT_EQ(engine::Time::timeScale, 0.7f) << "the slow motion it covered";
  GameClock::Hold(GameClock::kPause, 0.0f);
  service->HideGame();
  service->ShowGame();
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "a pause holds until its own continue";
  GameClock::Release(GameClock::kPause);
  GameClock::Release(GameClock::kStrike);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(AnalyticsTest, TheEventFileRotatesBeforeItPassesItsLimit) {
  EventLogFile file(folder / "events.jsonl", 1000);
  // The records alone are 19 to 21 characters each, about 4090 in all, so a limit of 1000 forces
  // several rotations.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(file.Append({{"event", "e"}, {"n", i}}));
  EXPECT_LE(std::filesystem::file_size(file.path()), 1000u);
  EXPECT_LE(std::filesystem::file_size(file.rotatedPath()), 1000u);
  const auto lines = ReadLines(file.path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["n"], 199) << "the newest events are in the current file";
  const auto older = ReadLines(file.rotatedPath());
  ASSERT_FALSE(older.empty());
  // The last record of the rotated file and the first of the current one must be neighbours, so
  // the rotation neither dropped nor repeated a record at that join.
  EXPECT_EQ(older.back()["n"].get<int>() + 1, lines.front()["n"].get<int>()) << "none lost";
}

}  // namespace
}  // namespace game
