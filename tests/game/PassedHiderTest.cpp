#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/content/world/PassedHider.h"

namespace {

// A crate the camera is about to pass under loses its look but keeps its own object (and so
// its collider); it comes back when the camera is behind it again.
TEST(PassedHiderTest, HidesTheLookOfPiecesTheCameraNearlyReachedAndShowsThemAgain) {
  engine::World world;
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* crate = nullptr;
  engine::SceneObject* look = nullptr;
  {
    engine::World::BuildScope scope(world);
    camera = &world.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->AddBehaviour<engine::Camera>();
    crate = &world.CreateObject("Block");
    look = &world.CreateObject("Crate");
    look->transform().SetParent(&crate->transform(), false);
    auto& hider = world.CreateObject("Obstacles").AddBehaviour<game::content::PassedHider>();
    hider.items.push_back({engine::Ref<engine::SceneObject>(crate), 40.0f});
  }
  struct Case {
    float cameraZ;
    bool shown;
  };
  // The hider's reach is 8 units: the hero runs 9 ahead of the camera.
  for (const Case c : {Case{20.0f, true}, Case{31.9f, true}, Case{32.1f, false},
                       Case{50.0f, false}, Case{25.0f, true}}) {
    camera->transform().SetPosition({0, 6, c.cameraZ});
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(look->activeSelf(), c.shown) << c.cameraZ;
    EXPECT_TRUE(crate->activeSelf()) << c.cameraZ;
  }
}

}  // namespace
