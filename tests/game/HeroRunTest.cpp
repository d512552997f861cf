#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Log.h"

using game::testing::GameScene;

TEST(HeroSmoke, Runs) {
  GameScene s;
  s.Open(1);
  ASSERT_NE(s.hero(), nullptr);
  const glm::vec3 p0 = s.hero()->transform().position();
  printf("start %f %f %f ground %d hp %f\n", p0.x, p0.y, p0.z, s.hero()->onGround, s.hero()->currentHp);
  s.StartRunning();
  s.StepSeconds(1.0f);
  const glm::vec3 p1 = s.hero()->transform().position();
  printf("after %f %f %f ground %d\n", p1.x, p1.y, p1.z, s.hero()->onGround);
  s.Swipe(-30, 0);
  s.StepSeconds(0.5f);
  const glm::vec3 p2 = s.hero()->transform().position();
  printf("left %f %f %f lane %d\n", p2.x, p2.y, p2.z, s.hero()->currentLocal);
}
