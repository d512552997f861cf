// One fixed step of a busy level: 40 bodies standing on a road and run forward by their
// transforms, each with a sensor trigger, through 160 static triggers (200 triggers in all).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kBodies = 40;
constexpr int kStaticTriggers = 160;
constexpr float kRoadLength = 200.0f;

class Runner : public Behaviour {
 public:
  void Update() override {
    // Starts from the current position and changes z alone, so the height the physics step gave
    // the body is kept.
    glm::vec3 p = transform().position();
    p.z += speed * Time::deltaTime;
    // Turns back 5 units before the road's end, while the sensor, which reaches 2.5 units ahead of
    // its body, is still over the road.
    if (p.z > kRoadLength - 5.0f) p.z = 5.0f;
    transform().SetPosition(p);
  }
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  float speed = 8.0f;
  long events = 0;
};

void BuildLevel(World& world) {
  for (int i = 0; i < 10; ++i) {
    SceneObject& road = world.CreateObject("Road" + std::to_string(i));
    road.SetTag("Road");
    // The half step centres each 20-unit tile: z 10, 30 and so on to 190, so the ten tiles join up
    // from 0 to 200. Their tops are at y 0.5, just where the 1-unit-high bodies placed at y 1 have
    // their undersides.
    road.transform().SetPosition({0, 0, kRoadLength / 10 * (static_cast<float>(i) + 0.5f)});
    road.AddBehaviour<BoxCollider>().SetSize({6, 1, kRoadLength / 10});
  }
  for (int i = 0; i < kStaticTriggers; ++i) {
    SceneObject& gold = world.CreateObject("Gold" + std::to_string(i));
    gold.SetTag("Gold");
    // i % 3 - 1 picks x -1.5, 0 or 1.5, and z grows by 200 / 160 = 1.25, so triggers in one lane
    // are 3.75 apart. Trigger 4 is at x 0, z 5.
    gold.transform().SetPosition({static_cast<float>(i % 3 - 1) * 1.5f, 1,
                                  kRoadLength * static_cast<float>(i) / kStaticTriggers});
    auto& box = gold.AddBehaviour<BoxCollider>();
    box.SetSize({0.6f, 0.6f, 0.6f});
    box.SetTrigger(true);
  }
  for (int i = 0; i < kBodies; ++i) {
    SceneObject& hero = world.CreateObject("Body" + std::to_string(i));
    hero.transform().SetPosition(
        {static_cast<float>(i % 3 - 1) * 1.5f, 1.0f, 5.0f + 4.5f * static_cast<float>(i)});
    hero.AddBehaviour<BoxCollider>().SetSize({0.8f, 1.0f, 0.8f});
    // With rotation frozen, contacts cannot tip the box over, and the sensor stays level in front
    // of it.
    hero.AddBehaviour<Rigidbody>().SetConstraints(kFreezeRotation);
    // Speeds run from 6 to 10, so bodies sharing a lane change their distance to each other: body
    // 0 does 6 and body 3 does 9.
    hero.AddBehaviour<Runner>().speed = 6.0f + static_cast<float>(i % 5);
    SceneObject& sensor = world.CreateObject("Sensor", &hero);
    // As a child of the body the sensor moves with it, covering 0.5 to 2.5 units ahead, just clear
    // of the body's own front at 0.4.
    sensor.transform().SetLocalPosition({0, 0, 1.5f});
    auto& box = sensor.AddBehaviour<BoxCollider>();
    box.SetSize({1, 1, 2});
    box.SetTrigger(true);
  }
}

void BM_PhysicsFixedStep(benchmark::State& state) {
  World world;
  BuildLevel(world);
  for (int i = 0; i < 50; ++i) world.Frame(Time::fixedDeltaTime);  // settle on the road
  for (auto _ : state) world.Frame(Time::fixedDeltaTime);          // one fixed step a frame
  // Read after the loop, so the counts describe the last step. BuildLevel adds 10 + 160 + 40 + 40
  // = 250 colliders.
  PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
  state.counters["bodies"] = physics.bodyCount();
  state.counters["colliders"] = physics.colliderCount();
  state.counters["contacts"] = physics.contactCount();
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
