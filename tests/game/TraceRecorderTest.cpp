#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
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
    world.Frame(1.0f / 60.0f);
    EventDispatcherExtension::PostEvent(poster, EventID::TabToStart);
    EventDispatcherExtension::PostEvent(poster, EventID::HeroHpPercent,
                                        std::array<float, 2>{50.0f, 100.0f});
    store.SetInt("Gold", 5);
  }
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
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
