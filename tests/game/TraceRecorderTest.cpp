/*
 * Checks the trace that TraceRecorder writes, one JSON object per line for posted events, stored
 * settings and enemy notices. Each test records inside an inner scope, so the recorder is
 * destroyed and its file finished before the lines are read back and parsed. The recorder is
 * created after the world and store it is given, and so goes before them.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/enemies/Enemy.h"
#include "game/runner/TraceRecorder.h"
#include "game/shell/EventDispatcher.h"

using namespace game;

TEST(TraceRecorderTest, WritesEventsAndSettingsAsJsonLines) {
  const auto path = std::filesystem::temp_directory_path() / "trace_recorder_test.jsonl";
  {
    engine::World world;
    engine::SettingsStore store;
    TraceRecorder trace(path.string(), world, store);
    ASSERT_TRUE(trace.ok());
    auto& poster = world.CreateObject("poster").AddBehaviour<engine::Behaviour>();
    // Gives the events below the frame number 1 that the first line is checked for.
    world.Frame(1.0f / 60.0f);
    EventDispatcherExtension::PostEvent(poster, EventID::TabToStart);
    EventDispatcherExtension::PostEvent(poster, EventID::HeroHpPercent,
                                        std::array<float, 2>{50.0f, 100.0f});
    store.SetInt("Gold", 5);
  }
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  // A line that isn't valid JSON makes parse throw, which fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Asserted, because the indexing below needs all three lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[0]["name"], "TabToStart");
  EXPECT_EQ(lines[0]["sender"], "poster");
  EXPECT_EQ(lines[0]["frame"], 1);
  EXPECT_EQ(lines[1]["arg"], nlohmann::json({50.0, 100.0}));
  EXPECT_EQ(lines[2]["kind"], "setting");
  EXPECT_EQ(lines[2]["key"], "Gold");
  EXPECT_EQ(lines[2]["value"], 5);
  std::filesystem::remove(path);
}

TEST(TraceRecorderTest, TellsWhatEachEnemyDidAndWhatItPaid) {
  const auto path = std::filesystem::temp_directory_path() / "trace_recorder_enemy_test.jsonl";
  {
    engine::World world;
    engine::SettingsStore store;
    TraceRecorder trace(path.string(), world, store);
    engine::SceneObject& object = world.CreateObject("Enemy2");
    object.transform().SetPosition({1.5f, 0.0f, 40.0f});
    Enemy& enemy = object.AddBehaviour<Enemy>();
    enemy.atk = 14.0f;
    enemy.goldRW = 10.0f;
    enemy.spawnPoint = 3;
    // This notice passes no amount, so its line must have no gold key, although goldRW is set on
    // the enemy.
    Enemy::Notify(enemy, "die");
    Enemy::Notify(enemy, "gold", 10);
  }
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "enemy");
  EXPECT_EQ(lines[0]["what"], "die");
  EXPECT_EQ(lines[0]["name"], "Enemy2");
  EXPECT_EQ(lines[0]["point"], 3);
  EXPECT_EQ(lines[0]["atk"], 14.0);
  EXPECT_EQ(lines[0]["z"], 40.0);
  EXPECT_FALSE(lines[0].contains("gold"));
  EXPECT_EQ(lines[1]["gold"], 10);
  std::filesystem::remove(path);
}
