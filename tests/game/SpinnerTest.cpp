#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Viewers.h"
#include "engine/core/World.h"
#include "game/content/world/Spinner.h"

namespace {

struct ItemPose {
  glm::quat rotation;
  glm::vec3 position;
};

// Ten frames of a spinner over six coins, two of them taken on the way; a renderer is counted in
// from frame `seenFrom` (0: throughout). Gives the poses of the coins left after the last frame.
std::vector<ItemPose> Spin(int seenFrom) {
  constexpr int kFrames = 10;
  engine::World world;
  std::vector<engine::SceneObject*> coins;
  {
    engine::World::BuildScope scope(world);
    auto& spinner = world.CreateObject("Gold").AddBehaviour<game::content::Spinner>();
    for (int i = 0; i < 6; ++i) {
      coins.push_back(&world.CreateObject("Spin" + std::to_string(i)));
      spinner.items.emplace_back(coins.back());
    }
  }
  bool counted = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == seenFrom) {
      engine::Viewers::Count(1);
      counted = true;
    }
    if (frame == 3) world.Destroy(coins[1]);
    if (frame == 6) world.Destroy(coins[4]);
    world.Frame(1.0f / 60.0f);
  }
  if (counted) engine::Viewers::Count(-1);
  std::vector<ItemPose> poses;
  for (int i : {0, 2, 3, 5}) {
    const engine::Transform& t = coins[static_cast<size_t>(i)]->transform();
    poses.push_back({t.localRotation(), t.localPosition()});
  }
  return poses;
}

// Nobody sees a coin turn without a renderer, but once one comes every coin shows the pose it
// would have had if one had been there all along, also after coins before it were taken.
TEST(SpinnerTest, CoinsShowTheSamePoseWhenARendererComesLate) {
  ASSERT_FALSE(engine::Viewers::Any());
  const std::vector<ItemPose> always = Spin(0);
  // The coins did turn and bob.
  EXPECT_NE(always[0].rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_NE(always[3].position.y, 0.0f);
  for (const int seenFrom : {5, 9}) {
    const std::vector<ItemPose> late = Spin(seenFrom);
    for (size_t i = 0; i < always.size(); ++i) {
      EXPECT_EQ(late[i].rotation, always[i].rotation) << seenFrom << " coin " << i;
      EXPECT_EQ(late[i].position, always[i].position) << seenFrom << " coin " << i;
    }
  }
}

}  // namespace
