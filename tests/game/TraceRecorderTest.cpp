/*
 * Runs a TraceRecorder against a world and a settings store, then reads its output file back as
 * JSON, one object per line, and checks kinds, fields and line order. Posted events, setting
 * writes, app pauses, time scale changes, enemy notifications, deaths and notice texts are each
 * provoked directly or through a played scene. Most tests keep the recorder in an inner block and
 * parse the file after that block has destroyed it; the app and time scale test reads while the
 * recorder is still open. Each test writes into its own temporary folder, which has to outlive
 * both the recorder and the reading.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "common/TempFolder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/enemies/Enemy.h"
#include "game/hero/PlayerParrent.h"
#include "game/runner/TraceRecorder.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/NotiRW.h"

using namespace game;

namespace {

// The trace's lines as JSON, only those of `kind` when one is given.
std::vector<nlohmann::json> TraceLines(const std::filesystem::path& path,
                                       const std::string& kind = "") {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  // A line that is not complete JSON makes parse throw and so fails the calling test; half-written
  // lines can't slip through as missing entries.
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    // The kind is compared before the entry is moved from, and an empty `kind` keeps every line in
    // file order.
    if (kind.empty() || entry["kind"] == kind) lines.push_back(std::move(entry));
  }
  return lines;
}

}  // namespace

TEST(TraceRecorderTest, WritesEventsAndSettingsAsJsonLines) {
  const testing_support::TempFolder folder("trace-recorder");
  const auto path = folder / "trace.jsonl";
  {
    engine::World world;
    engine::SettingsStore store;
    TraceRecorder trace(path.string(), world, store);
    ASSERT_TRUE(trace.ok());
    auto& poster = world.CreateObject("poster").AddBehaviour<engine::Behaviour>();
    // One frame runs before anything is posted, which is why the first event is expected to carry
    // frame 1.
    world.Frame(1.0f / 60.0f);
    EventDispatcherExtension::PostEvent(poster, EventID::TabToStart);
    EventDispatcherExtension::PostEvent(poster, EventID::HeroHpPercent,
                                        std::array<float, 2>{50.0f, 100.0f});
    store.SetInt("Gold", 5);
  }
  const std::vector<nlohmann::json> lines = TraceLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[0]["name"], "TabToStart");
  EXPECT_EQ(lines[0]["sender"], "poster");
  EXPECT_EQ(lines[0]["frame"], 1);
  EXPECT_EQ(lines[1]["arg"], nlohmann::json({50.0, 100.0}));
  EXPECT_EQ(lines[2]["kind"], "setting");
  EXPECT_EQ(lines[2]["key"], "Gold");
  EXPECT_EQ(lines[2]["value"], 5);
}

TEST(TraceRecorderTest, TellsTheAppLeavingAndEachTimeScaleChangeAsTheFrameEnds) {
  const testing_support::TempFolder folder("trace-recorder");
  const auto path = folder / "trace.jsonl";
  // Reopens the file at each call, so the same test can look at it both midway and at the end
  // while `trace` is alive.
  const auto read = [&] { return TraceLines(path); };
  engine::World world;
  engine::SettingsStore store;
  TraceRecorder trace(path.string(), world, store);
  world.Frame(1.0f / 60.0f);
  // No frame runs between the pause and the read that follows, so the line must already be in the
  // file by then.
  world.SetApplicationPaused(true);
  EXPECT_EQ(read().size(), 1u) << "a page that went hidden may run no frame: written at once";
  engine::Time::timeScale = 0.0f;
  // Two frames run at scale 0 but only one line is expected for them. With the pause, the return
  // to 1 and the resume that makes four lines.
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  engine::Time::timeScale = 1.0f;
  world.Frame(1.0f / 60.0f);
  world.SetApplicationPaused(false);
  const std::vector<nlohmann::json> lines = read();
  ASSERT_EQ(lines.size(), 4u) << "read before the recorder closes: each frame is handed on whole";
  EXPECT_EQ(lines[0]["kind"], "app");
  EXPECT_EQ(lines[0]["what"], "background");
  EXPECT_EQ(lines[1]["kind"], "time");
  EXPECT_EQ(lines[1]["timeScale"], 0.0);
  EXPECT_EQ(lines[2]["timeScale"], 1.0) << "one line a change, not one a frame";
  EXPECT_EQ(lines[3]["what"], "foreground");
}

TEST(TraceRecorderTest, TellsWhatEachEnemyDidAndWhatItPaid) {
  const testing_support::TempFolder folder("trace-recorder");
  const auto path = folder / "trace.jsonl";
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
    // Passed without an amount, so the line must lack a "gold" field altogether; the next call
    // passes 10 and must have it.
    Enemy::Notify(enemy, "die");
    Enemy::Notify(enemy, "gold", 10);
  }
  const std::vector<nlohmann::json> lines = TraceLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "enemy");
  EXPECT_EQ(lines[0]["what"], "die");
  EXPECT_EQ(lines[0]["name"], "Enemy2");
  EXPECT_EQ(lines[0]["point"], 3);
  EXPECT_EQ(lines[0]["atk"], 14.0);
  EXPECT_EQ(lines[0]["z"], 40.0);
  EXPECT_FALSE(lines[0].contains("gold"));
  EXPECT_EQ(lines[1]["gold"], 10);
}

// Each death says what caused it, and for the road what the hero ran into and where.
TEST(TraceRecorderTest, TellsWhatEachDeathCameFrom) {
  struct Case {
    const char* what;
    bool boss;  // struck down in the boss fight; otherwise run into level 1's first obstacle
    const char* cause;
  };
  const Case cases[] = {{"road", false, "obstacle"}, {"boss fight", true, "boss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::TempFolder folder("trace-death");
    const auto path = folder / "trace.jsonl";
    {
      game::testing::GameScene scene;
      TraceRecorder trace(path.string(), scene.world, scene.store);
      scene.Open(1);
      scene.StartRunning();
      if (c.boss) {
        // The boss case skips the road: the fight flag is set by hand, then a hit of 1e6 is
        // posted, and the loop below waits for the death.
        scene.hero()->isFightWithBoss = true;
        EventDispatcherExtension::PostEvent(*scene.manager, EventID::BossHit, 1e6f);
      }
      // Bounded at 60 * 40 = 2400 steps, so a hero that survives fails the assertion below instead
      // of hanging the test.
      for (int i = 0; i < 60 * 40 && !scene.hero()->isDie; ++i) scene.Step();
      ASSERT_TRUE(scene.hero()->isDie);
    }
    // Filtered by kind because a whole scene may trace other lines too; exactly one death line
    // must remain per run.
    const std::vector<nlohmann::json> deaths = TraceLines(path, "death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["cause"], c.cause);
    EXPECT_TRUE(deaths[0].contains("z"));
    // The object is named just for the road death; for the boss the field must be absent, not
    // empty.
    EXPECT_EQ(deaths[0].contains("object"), !c.boss);
    if (!c.boss) {
      EXPECT_FALSE(deaths[0]["object"].get<std::string>().empty());
      // Index 2 of the position array is z, and the road runs towards larger z, so the obstacle
      // must lie beyond the hero's own z.
      EXPECT_GT(deaths[0]["objectAt"][2].get<double>(), deaths[0]["z"].get<double>())
          << "ahead of the hero";
    }
  }
}

// What a notice told the player is in the trace, when it showed.
TEST(TraceRecorderTest, TellsEachNoticeTextAsItShows) {
  const testing_support::TempFolder folder("trace-recorder");
  const auto path = folder / "trace.jsonl";
  {
    engine::World world;
    engine::SettingsStore store;
    TraceRecorder trace(path.string(), world, store);
    engine::SceneObject& object = world.CreateObject("Noti");
    NotiRW& notice = object.AddBehaviour<NotiRW>();
    engine::SceneObject& label = world.CreateObject("Content");
    label.transform().SetParent(&object.transform());
    notice.txtContent = &label.AddBehaviour<engine::Text>();
    // The frame count is moved to 1 before the text is shown, which the "frame" check at the end
    // relies on.
    world.Frame(1.0f / 60.0f);
    notice.ShowText(PlayerParrent::kYourTurnText);
  }
  const std::vector<nlohmann::json> notices = TraceLines(path, "notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["text"], PlayerParrent::kYourTurnText);
  EXPECT_EQ(notices[0]["frame"], 1);
}
