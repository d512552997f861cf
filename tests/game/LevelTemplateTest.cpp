/*
 * Builds shipped levels in a game scene and compares the world that results with LevelData read
 * separately from the same files. The tests on land and road look closer, at how many tiles stand
 * after a number of frames and which triangles and meshes the road is made of. The later ones
 * drive the game itself: a first play held at a prompt until the right swipe, and a row of wins
 * walked through the stored progress. Each scene has to be opened before its hero, manager or
 * tagged objects are looked up.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/RoadMetrics.h"
#include "game/content/world/Surroundings.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/JumpPoint.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeyTag.h"

using namespace game;
using game::testing::GameScene;

namespace {

// Counts colliders, not objects: a tagged object that carries two adds 2, and a tag found on no
// object gives 0.
int CountColliders(engine::World& world, const std::string& tag) {
  int n = 0;
  for (engine::SceneObject* object : world.FindAllWithTag(tag)) {
    n += static_cast<int>(object->GetBehaviours<engine::Collider>().size());
  }
  return n;
}

TEST(LevelTemplateTest, EveryShippedLevelBuildsItsWholeRoadAndHero) {
  ASSERT_EQ(CountShippedLevels(), 20);
  for (int n = 1; n <= CountShippedLevels(); ++n) {
    // Read apart from the scene, so the expected counts come from the level file and not from the
    // built copy.
    const LevelData level = *LoadShippedLevel(n);
    // A new scene for each pass keeps the colliders of one level out of the counts for the next.
    GameScene s;
    s.Open(n);
    ASSERT_NE(s.hero(), nullptr) << "level " << n;
    EXPECT_EQ(s.manager->g->name(), "Level" + std::to_string(n));
    EXPECT_TRUE(s.hero()->onGround) << "level " << n << ": the hero stands on the road";
    EXPECT_FLOAT_EQ(s.hero()->currentHp, s.data->dataHero->listdataHero[0].Hp);

    size_t obstacleBoxes = 0;
    // An obstacle has one box per lane it blocks: one across two lanes and one in a single lane
    // make 2 + 1 = 3 boxes.
    for (const ObstacleData& o : level.obstacles) obstacleBoxes += o.lanes.size();
    EXPECT_EQ(CountColliders(s.world, KeyTag::Obstacle), static_cast<int>(obstacleBoxes));
    EXPECT_EQ(CountColliders(s.world, KeyTag::Gold), CoinCount(level));
    EXPECT_EQ(CountColliders(s.world, KeyTag::Die), static_cast<int>(level.gaps.size()));
    EXPECT_EQ(CountColliders(s.world, KeyTag::BossArea), 1);
    EXPECT_EQ(CountColliders(s.world, KeyTag::Player), 1);
    EXPECT_EQ(CountColliders(s.world, KeyTag::PlayerFoot), 1);
    EXPECT_EQ(s.world.FindObjectsOfType<JumpPoint>().size(), level.jumpPoints.size());
    const LevelManager* spawner = s.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->enemyPoints.size(), level.enemyPoints.size());
    const auto* land = s.environment->GetBehaviour<content::Surroundings>();
    EXPECT_EQ(land->landscape.seed, level.landscape.seed) << "dressed for this level";
  }
}

// The land's tiles are the dearest part of a level's build: one is built a frame, starting with
// the one under the hero, and the land is whole a few frames later.
TEST(LevelTemplateTest, TheLandIsBuiltATileAFrameFromTheOneUnderTheHero) {
  GameScene s;
  s.Open(1);  // three frames
  const auto* land = s.environment->GetBehaviour<content::Surroundings>();
  EXPECT_EQ(land->tilesBuilt(), 3);
  const float here = s.environment->transform().position().z;
  bool under = false;
  for (const engine::Transform* tile : s.environment->transform().children()) {
    const float z = tile->position().z;
    // A tile covers the stretch from its own z up to, but not including, z + kTileLength, so a
    // spot right on a seam belongs to the tile that starts there and not to both.
    under = under || (z <= here && here < z + content::Surroundings::kTileLength);
  }
  EXPECT_TRUE(under) << "the tile under the hero is among the first";
  // Three tiles stand already, so this is more frames than the missing ones need. The equal counts
  // below therefore also show that building stops at kTileCount and leaves no extra children.
  s.Step(content::Surroundings::kTileCount);
  EXPECT_EQ(land->tilesBuilt(), content::Surroundings::kTileCount);
  EXPECT_EQ(s.environment->transform().childCount(), content::Surroundings::kTileCount);
}

// The road is cut into slices for culling; only where a stretch of road stops (a gap, the end)
// are the slab's and the curbs' ends drawn, as faces in the road's band of height.
TEST(LevelTemplateTest, RoadSlicesShowTheirEndsOnlyWhereTheRoadStops) {
  const std::vector<ZRange> pieces = RoadPieces(*LoadShippedLevel(1));
  ASSERT_GE(pieces.size(), 2u) << "level 1 has a gap";
  GameScene s;
  s.Open(1);
  // Faces turned along z, inside the road's outline, by the z they sit at.
  std::vector<std::pair<float, float>> ends;  // z, outward z
  for (engine::SceneObject* object : s.world.FindAllWithTag(KeyTag::Road)) {
    for (engine::MeshRenderer* look : object->GetBehavioursInChildren<engine::MeshRenderer>()) {
      if (look->gameObject().name() != "Surface") continue;
      const auto& v = look->mesh->vertices;
      // The vertices are read as a plain triangle list, three in a row to a face. The bound i + 2
      // keeps the last read inside the array.
      for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // The cross product takes c before b because the faces are wound clockwise seen from
        // outside. With a = (0,0,0), b = (0,1,0) and c = (1,0,0) it gives (0,0,1), a face looking
        // towards +z; swapping the two would turn every start into an end.
        const glm::vec3 out = glm::normalize(glm::cross(c - a, b - a));
        const float top = std::max({a.y, b.y, c.y}), bottom = std::min({a.y, b.y, c.y});
        // The slab's and the curbs' ends reach below the surface; the dashes' do not.
        if (std::fabs(out.z) < 0.99f || top > 0.16f || bottom < -0.61f || bottom > -0.3f) continue;
        if (std::max({std::fabs(a.x), std::fabs(b.x), std::fabs(c.x)}) > 2.71f) continue;
        // One corner's z can stand for the whole face, since a face turned along z has its corners
        // at nearly the same z.
        ends.emplace_back(a.z, out.z);
      }
    }
  }
  // The sign of `outward` picks the side a face looks to. At the start of a piece the face looks
  // back, so out.z = -1 times outward = -1 gives 1 and it counts; a face looking forward gives -1
  // and does not.
  auto count = [&](float z, float outward) {
    return std::count_if(ends.begin(), ends.end(), [&](const std::pair<float, float>& e) {
      return std::fabs(e.first - z) < 0.01f && e.second * outward > 0.0f;
    });
  };
  for (const ZRange& piece : pieces) {
    SCOPED_TRACE(piece.from);
    // A rectangular end takes two triangles, so the slab and two curbs make 3 * 2 = 6.
    EXPECT_GE(count(piece.from, -1.0f), 6) << "the slab and both curbs show their start";
    EXPECT_GE(count(piece.to, 1.0f), 6) << "and their end";
  }
  size_t shown = 0;
  // Adds up the faces that belong to a real start or end. A face at a seam between slices, or one
  // turned the wrong way, is in `ends` but not in this sum, so the two numbers would differ.
  for (const ZRange& piece : pieces) shown += count(piece.from, -1.0f) + count(piece.to, 1.0f);
  EXPECT_EQ(shown, ends.size()) << "no end faces between the slices of a stretch";
}

// The road surface can be built ahead, off the frame (the level check does): a copy then takes
// those very meshes, the same as it would have built itself, and so does the next copy.
TEST(LevelTemplateTest, ARoadBuiltAheadIsTheOneACopyWouldBuildAndCopiesShareIt) {
  // The scene is gone when this returns, so the mesh pointers handed back must keep the meshes
  // alive: they are compared and read afterwards.
  const auto surfaces = [](int n) {
    GameScene s;
    s.Open(n);
    std::vector<engine::MeshPtr> meshes;
    for (engine::SceneObject* object : s.world.FindAllWithTag(KeyTag::Road)) {
      for (engine::MeshRenderer* look : object->GetBehavioursInChildren<engine::MeshRenderer>()) {
        if (look->gameObject().name() == "Surface") meshes.push_back(look->mesh);
      }
    }
    return meshes;
  };
  // Two other levels prepared after it: level 3's road is no longer kept.
  content::PrepareLevelLook(*LoadShippedLevel(5));
  content::PrepareLevelLook(*LoadShippedLevel(7));
  // Has to come before level 3 is prepared below: this is the road the copy builds for itself, the
  // reference for the other two.
  const std::vector<engine::MeshPtr> own = surfaces(3);
  content::PrepareLevelLook(*LoadShippedLevel(3));
  const std::vector<engine::MeshPtr> ahead = surfaces(3);
  const std::vector<engine::MeshPtr> again = surfaces(3);
  ASSERT_EQ(ahead.size(), own.size());
  // Without a lower bound, an empty list would let the loop below pass with nothing compared.
  ASSERT_GE(own.size(), 10u);
  for (size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(ahead[i], own[i]) << "built ahead, not in the copy";
    EXPECT_EQ(again[i], ahead[i]) << "the next copy takes the same";
    // Asserted before the inner loop, which uses one index for both vertex arrays.
    ASSERT_EQ(ahead[i]->vertices.size(), own[i]->vertices.size());
    for (size_t v = 0; v < own[i]->vertices.size(); ++v) {
      ASSERT_EQ(ahead[i]->vertices[v].position, own[i]->vertices[v].position);
      ASSERT_EQ(ahead[i]->vertices[v].color, own[i]->vertices[v].color);
    }
  }
}

TEST(LevelTemplateTest, LevelOnePromptsTheFiveRoadMovesInOrder) {
  GameScene s;
  s.Open(1);
  std::vector<std::pair<float, std::string>> zones;
  for (const std::string* tag : {&KeyTag::TutLeft, &KeyTag::TutRight, &KeyTag::TutTab,
                                 &KeyTag::TutJump, &KeyTag::TutSlide}) {
    const auto found = s.world.FindAllWithTag(*tag);
    ASSERT_EQ(found.size(), 1u) << *tag;
    zones.emplace_back(found[0]->transform().position().z, *tag);
  }
  // Pairs sort by z first, so the tags end up in the order the hero meets them, whatever order
  // they were looked up in.
  std::sort(zones.begin(), zones.end());
  const std::vector<std::string> order = {"TutLeft", "TutRight", "TutJump", "TutSlide", "TutTab"};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(zones[i].second, order[i]);
}

TEST(LevelTemplateTest, FirstPlayFreezesAtThePromptAndTakesOnlyThePromptedSwipe) {
  GameScene s;
  s.Open(1, false);
  s.StartRunning();
  // Half a unit past level 1's left-swipe zone, as the file lays it out.
  const std::optional<LevelData> level = LoadShippedLevel(1);
  ASSERT_TRUE(level);
  const auto left =
      std::find_if(level->tutorialZones.begin(), level->tutorialZones.end(),
                   [](const TutorialZoneData& z) { return z.kind == TutorialKind::Left; });
  ASSERT_NE(left, level->tutorialZones.end());
  // Distance over speed gives the running time. With a zone ending at 20, a start at 0 and a speed
  // of 10, it would be (20 + 0.5 - 0) / 10 = 2.05 s.
  s.StepSeconds((left->z.to + 0.5f - level->start) / RoadMetrics::kRunSpeed);
  PlayerParrent& h = *s.hero();
  ASSERT_TRUE(h.isTutLeft);
  // Time is slowed almost to a stop, not set to zero: one real second is 0.00001 s of scaled time.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1e-5f);
  EXPECT_EQ(s.Count(EventID::TutTouchLeft), 1);
  s.Swipe(30.0f, 0.0f);
  s.Swipe(0.0f, 30.0f);
  EXPECT_EQ(h.currentLocal, 0) << "only the prompted move answers";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1e-5f);
  s.Swipe(-30.0f, 0.0f);
  EXPECT_EQ(h.currentLocal, -1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(h.isTutLeft);
  EXPECT_FALSE(h.isCanControl) << "control goes again until the next prompt";
  // The count is not reset after the prompt, so 2 means that one more was posted since the first.
  EXPECT_EQ(s.Count(EventID::TutTouchLeft), 2);
}

// Displayed levels 1..20 play templates 1..20; the win on level 20 draws one of 1..19 and starts
// the displayed-level map.
TEST(LevelTemplateTest, ProgressionWalksTheShippedTemplatesThenDrawsFromAllButTheLast) {
  const int last = CountShippedLevels();
  GameScene s;
  s.Open(1);
  s.store.SetInt(KeySave::CurrentLevelUI, 1);
  // One pass beyond the last template, so that a drawn level is also loaded and won. With 20
  // templates that makes 21 wins.
  for (int displayed = 1; displayed <= last + 1; ++displayed) {
    const int played = s.store.GetInt(KeySave::CurrentLevel);
    EXPECT_EQ(s.manager->g->name(), "Level" + std::to_string(played));
    if (displayed <= last) {
      EXPECT_EQ(played, displayed);
    }
    // The win is played out by hand. The progress moves on first, so that LoadCurrentLevel finds
    // the next template, and a frame passes between taking the old copy down and loading the new
    // one.
    s.manager->NextLevel();
    s.manager->DestroyLevel();
    s.Step();
    s.manager->LoadCurrentLevel();
    s.Step(2);
    ASSERT_NE(s.hero(), nullptr);
  }
  const std::vector<int> list = IntArrayStore::GetIntArray(KeySave::ListLevel);
  // The win on level 20 leaves 20 + 1 entries and the win on level 21 adds another, so 22 in all,
  // one for each displayed level reached.
  ASSERT_EQ(list.size(), static_cast<size_t>(last + 2));
  for (int k = 0; k < last; ++k) EXPECT_EQ(list[static_cast<size_t>(k)], k + 1);
  // The drawn entries are random, so only their range can be checked: 1 to 19 when there are 20
  // templates.
  for (size_t k = static_cast<size_t>(last); k < list.size(); ++k) {
    EXPECT_GE(list[k], 1);
    EXPECT_LE(list[k], last - 1);
  }
  EXPECT_EQ(s.store.GetInt(KeySave::CurrentLevelUI), last + 2);
  EXPECT_EQ(s.store.GetInt(KeySave::CurrentLevel), list.back());
}

}  // namespace
