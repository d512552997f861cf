#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "game/HudSceneFixture.h"
#include "game/shell/KeySave.h"
#include "game/shell/ReplayRun.h"
#include "game/shell/RunLog.h"

namespace game {
namespace {

class DeathReplayPlayTest : public testing::HudSceneFixture {
 protected:
  DeathReplayPlayTest() { standInLevels = false; }

  // Level 1 from the before-play screen, the start button tapped, then no gesture at all: the
  // hero runs into whatever stands in the centre lane.
  void RunIntoTheRoad() {
    store.SetInt(KeySave::IsDoneTutorial, 1);
    Open();
    const glm::vec2 start = CentreOf(hud().BtnTabToStart->gameObject());
    Pointer(engine::PointerPhase::Down, start);
    Step();
    Pointer(engine::PointerPhase::Up, start);
    for (int i = 0; i < 60 * 90 && !Died(); ++i) Step();
  }
  bool Died() {
    PlayerParrent* hero = host().playerParrent.get();
    return hero != nullptr && hero->isDie;
  }
};

TEST_F(DeathReplayPlayTest, TheReplayEndsAtTheDeathFrameWithTheHeroWhereItDied) {
  RunIntoTheRoad();
  ASSERT_TRUE(Died());
  const RunLog& log = world.GetSystem<RunLog>();
  std::shared_ptr<const RunRecord> record = log.LastDeath();
  ASSERT_NE(record, nullptr);
  ReplayRun run(record);
  ASSERT_TRUE(run.ok());
  while (run.Step()) {
  }
  EXPECT_EQ(run.frame() - 1, record->deathFrame);
  EXPECT_TRUE(run.heroDied());
  EXPECT_LE(run.drift(), ReplayRun::kTolerance);
  printf("death frame %d drift %g pos %g %g %g\n", record->deathFrame, run.drift(),
         record->deathPosition.x, record->deathPosition.y, record->deathPosition.z);
  EXPECT_TRUE(run.matches());
}

}  // namespace
}  // namespace game

namespace game {
namespace {
TEST_F(DeathReplayPlayTest, Retry) {
  RunIntoTheRoad();
  ASSERT_TRUE(Died());
  StepSeconds(2.0f);
  Post(EventID::RePlay);
  StepSeconds(1.0f);
  ASSERT_FALSE(Died());
  for (int i = 0; i < 60 * 90 && !Died(); ++i) Step();
  ASSERT_TRUE(Died());
  auto record = world.GetSystem<RunLog>().LastDeath();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->cause, GamePlayManager::CopyCause::RePlay);
  ReplayRun run(record);
  while (run.Step()) {
  }
  printf("death frame %d drift %g\n", record->deathFrame, run.drift());
  EXPECT_TRUE(run.matches());
}
}  // namespace
}  // namespace game
