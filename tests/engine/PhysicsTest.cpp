/*
 * Runs small scenes through World::Frame and checks what physics makes of them: contact messages,
 * resting places, pushes, jumps and raycasts. The fixture builds objects from boxes and bodies,
 * and Step advances its world by whole fixed steps. Contacts behaviours attached to those objects
 * turn each message they receive into a line of text, which the tests compare with exact lists or
 * counts. Tests that destroy or disable things build a separate local World for each case, so that
 * one case's damage cannot reach the next.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Writes every contact message as "<kind> <other object's name>", to `log` and, for tests whose
// receiver may be destroyed, to `mirror`.
class Contacts : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    Write("enter " + other.gameObject().name());
    // Runs after the line is written, so the enter is on record even when the callback throws or
    // destroys this object. The test guards against an empty std::function, which would throw when
    // called.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Write("stay " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Write("exit " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override {
    Write("hit " + c.gameObject->name());
    // Holds the latest collision only. Tests that look at its normal, point or rigidbody therefore
    // also check that exactly one hit was logged.
    last = c;
  }

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

  std::vector<std::string> log;
  // Not owned. The vector has to outlive this behaviour, since messages may still arrive while the
  // world is being stepped.
  std::vector<std::string>* mirror = nullptr;
  Collision last;
  std::function<void(Collider&)> onEnter;

 private:
  void Write(const std::string& line) {
    log.push_back(line);
    if (mirror != nullptr) mirror->push_back(line);
  }
};

// Counts in a plain vector, for logs filled through `mirror` that are read when the behaviour that
// wrote them may be gone.
int Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Moves its object through the transform rather than through a velocity. The offset is added once
// per frame and is not scaled by time, so the distance covered is frames times delta: 101 frames
// at 0.1 make 10.1 units.
class Mover : public Behaviour {
 public:
  void Update() override { transform().SetPosition(transform().position() + delta); }
  glm::vec3 delta{0.0f};
};

class PhysicsTest : public ::testing::Test {
 protected:
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Frame(Time::fixedDeltaTime);  // one fixed step each
  }

  // The position is local to the parent, and equals the world position when there is none. Without
  // a Rigidbody on the object or above it, the box is static.
  SceneObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                   bool trigger = false, SceneObject* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    auto& box = o.AddBehaviour<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  Rigidbody& Body(SceneObject& o, bool gravity = true) {
    auto& body = o.AddBehaviour<Rigidbody>();
    body.SetUseGravity(gravity);
    // Boxes cannot tip over, so a resting height is simply the support's top plus half the box's
    // height.
    body.SetConstraints(kFreezeRotation);
    return body;
  }

  // A long floor whose top is at y = 0.5.
  SceneObject& Ground() { return Box("Ground", {0, 0, 20}, {6, 1, 60}); }

  World world;
  // Must stay declared after `world`: members are initialised in order of declaration, and this
  // reference is fetched from it.
  PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
};

TEST_F(PhysicsTest, FallingBodyComesToRestOnStaticBoxAndCollidesOnce) {
  SceneObject& ground = Ground();
  ground.SetTag("Road");
  auto& groundLog = ground.AddBehaviour<Contacts>();
  SceneObject& crate = Box("Crate", {0, 4, 0}, {1, 1, 1});
  Rigidbody& body = Body(crate);
  auto& crateLog = crate.AddBehaviour<Contacts>();

  Step(150);

  // The floor's top at 0.5 plus half the crate's height of 1 gives 1.0.
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
  // Comparing the whole list also proves that a resting contact does not send its hit again in
  // later steps.
  EXPECT_EQ(crateLog.log, std::vector<std::string>{"hit Ground"});
  EXPECT_EQ(groundLog.log, std::vector<std::string>{"hit Crate"});
  EXPECT_EQ(crateLog.last.tag(), "Road");
  // A Collision describes the other party: the ground has no body, so the crate sees null here,
  // while the ground below is given the crate's body.
  EXPECT_EQ(crateLog.last.rigidbody, nullptr);
  EXPECT_NEAR(crateLog.last.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
  EXPECT_NEAR(crateLog.last.point.y, 0.5f, 0.15f) << "at the first touch, while sinking in";
  EXPECT_EQ(groundLog.last.rigidbody, &body);
  // Each side gets the normal pointing towards itself, so the two receivers see opposite signs.
  EXPECT_NEAR(groundLog.last.normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, SlidingBodyCollidesWithWallOnceOnBothSides) {
  SceneObject& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  auto& wallLog = wall.AddBehaviour<Contacts>();
  SceneObject& puck = Box("Puck", {0, 0, 0}, {1, 1, 1});
  // Gravity is off and there is no floor, so the wall is the one thing the puck can touch.
  Rigidbody& body = Body(puck, false);
  auto& puckLog = puck.AddBehaviour<Contacts>();
  body.SetVelocity({0, 0, 6});

  Step(60);

  EXPECT_EQ(puckLog.log, std::vector<std::string>{"hit Wall"});
  EXPECT_EQ(wallLog.log, std::vector<std::string>{"hit Puck"});
  EXPECT_NEAR(puckLog.last.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(puckLog.last.gameObject, &wall);
  // The wall's near face is at 5 - 0.5 = 4.5 and the puck reaches 0.5 ahead of its centre, so it
  // stops at 4.0. The extra 0.02 allows for slight sinking in.
  EXPECT_LT(puck.transform().position().z, 4.0f + 0.02f) << "the wall stopped it";
}

// The hero's case: a body with gravity standing on the road, run forward by its transform.
TEST_F(PhysicsTest, BodyMovedByItsTransformRaisesTriggerBeginStayEndOnce) {
  Ground();
  SceneObject& gate = Box("Gate", {0, 1, 10}, {1, 1, 1}, true);
  auto& gateLog = gate.AddBehaviour<Contacts>();
  SceneObject& hero = Box("Hero", {0, 1, 5}, {1, 1, 1});
  Body(hero);
  auto& heroLog = hero.AddBehaviour<Contacts>();
  Step(20);  // settle on the road
  // Drops the hit from landing on the road, so that the first line left is the gate's.
  heroLog.log.clear();

  hero.AddBehaviour<Mover>().delta = {0, 0, 0.1f};
  Step(101);

  ASSERT_GE(heroLog.log.size(), 10u);
  EXPECT_EQ(heroLog.log.front(), "enter Gate");
  EXPECT_EQ(heroLog.log.back(), "exit Gate");
  EXPECT_EQ(heroLog.Count("enter Gate"), 1);
  EXPECT_EQ(heroLog.Count("exit Gate"), 1);
  // Whatever is not the single enter or the single exit must be a stay. This also rules out a
  // second "hit Ground" while the hero runs along the road.
  EXPECT_EQ(heroLog.Count("stay Gate"), static_cast<int>(heroLog.log.size()) - 2);
  // Two boxes of length 1 overlap while their centres are less than 1 apart, here from z = 9 to z
  // = 11. That is some 20 steps, and 15 leaves a margin at both ends.
  EXPECT_GE(heroLog.Count("stay Gate"), 15) << "about 2 units of overlap at 0.1 a step";
  EXPECT_EQ(gateLog.Count("enter Hero"), 1);
  EXPECT_EQ(gateLog.Count("exit Hero"), 1);
  EXPECT_EQ(gateLog.Count("stay Hero"), heroLog.Count("stay Gate"));
  // Gravity and the road still hold it; the transform alone decides how far it ran.
  EXPECT_NEAR(hero.transform().position().y, 1.0f, 0.03f);
  // 5 + 101 * 0.1 = 15.1. Any speed added by the solver, or friction with the road, would show up
  // as a difference.
  EXPECT_NEAR(hero.transform().position().z, 15.1f, 0.02f);
}

TEST_F(PhysicsTest, ColliderThatLeavesEndsItsContacts) {
  struct Case {
    const char* name;
    // Also decides who is watched: the test reads the log of the object that stays behind.
    bool actOnTrigger;  // else on the body's object
    std::function<void(SceneObject&)> leave;
  };
  const std::vector<Case> cases = {
      {"disable trigger collider", true,
       [](SceneObject& o) { o.GetBehaviour<BoxCollider>()->SetEnabled(false); }},
      {"deactivate trigger object", true, [](SceneObject& o) { o.SetActive(false); }},
      {"destroy trigger object", true, [](SceneObject& o) { Destroy(&o); }},
      {"disable body collider", false,
       [](SceneObject& o) { o.GetBehaviour<BoxCollider>()->SetEnabled(false); }},
      {"destroy body object", false, [](SceneObject& o) { Destroy(&o); }},
      // Gone before the next step heard of the end: the partner must still hear it.
      {"deactivate then destroy trigger object", true,
       [](SceneObject& o) {
         // Two changes with no frame between them, so the contact's end is still unreported when
         // the object is destroyed.
         o.SetActive(false);
         Destroy(&o);
       }},
      {"disable then destroy body collider", false,
       [](SceneObject& o) {
         o.GetBehaviour<BoxCollider>()->SetEnabled(false);
         Destroy(o.GetBehaviour<BoxCollider>());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    auto& zoneObject = local.CreateObject("Zone");
    zoneObject.AddBehaviour<BoxCollider>().SetTrigger(true);
    auto& zoneLog = zoneObject.AddBehaviour<Contacts>();
    auto& bodyObject = local.CreateObject("Body");
    bodyObject.AddBehaviour<BoxCollider>();
    bodyObject.AddBehaviour<Rigidbody>().SetUseGravity(false);
    auto& bodyLog = bodyObject.AddBehaviour<Contacts>();
    // Both boxes sit at the origin, so the contact begins here and is well under way before one
    // side leaves.
    for (int i = 0; i < 3; ++i) local.Frame(Time::fixedDeltaTime);
    ASSERT_EQ(zoneLog.Count("enter Body"), 1);

    // The partner's log is the one to read, because the leaving object's Contacts may be destroyed
    // along with it.
    Contacts& watcher = c.actOnTrigger ? bodyLog : zoneLog;
    const std::string other = c.actOnTrigger ? "Zone" : "Body";
    c.leave(c.actOnTrigger ? zoneObject : bodyObject);
    local.Frame(0.0f);  // a frame without a physics step: destruction comes first
    // Several steps, so that a repeated exit or a late stay would have time to appear.
    for (int i = 0; i < 3; ++i) local.Frame(Time::fixedDeltaTime);

    EXPECT_EQ(watcher.Count("exit " + other), 1);
    EXPECT_EQ(watcher.log.back(), "exit " + other) << "nothing after the end";
    EXPECT_EQ(local.GetSystem<PhysicsWorld>().contactCount(), 0);
  }
}

TEST_F(PhysicsTest, StaticTriggerFollowsItsTransform) {
  struct Case {
    const char* name;
    std::function<void(Transform&)> change;
  };
  // A 15 degree wedge of radius 4 on a pivot; the probe sits 3 units out along +z.
  const std::vector<Case> cases = {
      {"turn",
       [](Transform& t) {
         // The wedge spans 15 degrees, so a turn of 45 takes it completely off the probe's
         // direction.
         t.SetEulerAngles({0, 45, 0});
       }},
      {"move",
       [](Transform& t) {
         // With a radius of 4, a wedge whose tip is at x = 5 reaches no lower than x = 1, while
         // the probe ends at x = 0.1.
         t.SetPosition({5, 0, 0});
       }},
      {"shrink",
       [](Transform& t) {
         // Halves the radius to 2, and the probe's near side is at 3 - 0.1 = 2.9.
         t.SetLocalScale({0.5f, 1, 0.5f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    SceneObject& pivot = local.CreateObject("Pivot");
    // The collider sits on a child while the changes go to the pivot, so they have to be noticed
    // through the parent's transform.
    SceneObject& piece = local.CreateObject("Piece", &pivot);
    auto& wedge = piece.AddBehaviour<ConvexCollider>();
    wedge.SetPoints(ConvexCollider::SectorPoints(15, 4, 0.2f));
    wedge.SetTrigger(true);
    SceneObject& probe = local.CreateObject("Probe");
    probe.transform().SetPosition({0, 0.1f, 3});
    probe.AddBehaviour<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    probe.AddBehaviour<Rigidbody>().SetUseGravity(false);
    auto& probeLog = probe.AddBehaviour<Contacts>();
    local.Frame(Time::fixedDeltaTime);
    ASSERT_EQ(probeLog.log, std::vector<std::string>{"enter Piece"});

    c.change(pivot.transform());
    local.Frame(Time::fixedDeltaTime);
    EXPECT_EQ(probeLog.log.back(), "exit Piece");

    // Resets position, rotation and scale together, so the same lines undo whichever change the
    // case made.
    pivot.transform().SetPosition({0, 0, 0});
    pivot.transform().SetEulerAngles({0, 0, 0});
    pivot.transform().SetLocalScale({1, 1, 1});
    local.Frame(Time::fixedDeltaTime);
    EXPECT_EQ(probeLog.log.back(), "enter Piece") << "back in place, back in contact";
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  SceneObject& zone = Box("Zone", {0, 0, 3}, {1, 1, 1}, true);
  auto& zoneLog = zone.AddBehaviour<Contacts>();
  SceneObject& pusher = Box("Pusher", {0, 0, 0}, {1, 1, 1});
  Rigidbody& body = Body(pusher);
  // Body left gravity switched on, which makes the height check below meaningful: a kinematic body
  // must ignore it.
  body.SetKinematic(true);
  pusher.AddBehaviour<Mover>().delta = {0, 0, 0.1f};
  SceneObject& crate = Box("Crate", {0, 0, 6}, {1, 1, 1});
  Body(crate, false);
  auto& crateLog = crate.AddBehaviour<Contacts>();

  Step(80);

  EXPECT_NEAR(pusher.transform().position().y, 0.0f, 1e-5f) << "no gravity on a kinematic body";
  // 80 frames at 0.1 a frame. The crate in its way must not slow it down.
  EXPECT_NEAR(pusher.transform().position().z, 8.0f, 1e-3f);
  EXPECT_EQ(zoneLog.Count("enter Pusher"), 1);
  EXPECT_EQ(zoneLog.Count("exit Pusher"), 1);
  EXPECT_EQ(crateLog.Count("hit Pusher"), 1);
  // With faces just touching, the crate would be at 8 + 1 = 9. The bound accepts up to 0.6 of
  // overlap, yet is far beyond the crate's start at 6.
  EXPECT_GT(crate.transform().position().z, 8.4f) << "pushed ahead";

  LogCapture logs;
  pusher.AddBehaviour<Rigidbody>();
  EXPECT_TRUE(logs.Contains("already has a Rigidbody"));
  // The pusher's and the crate's. The refused second Rigidbody adds none, and the zone, having no
  // body, does not count.
  EXPECT_EQ(physics.bodyCount(), 2);
}

TEST_F(PhysicsTest, VelocityChangeOfTwelveJumpsAboutTwoUnits) {
  Ground();
  SceneObject& hero = Box("Hero", {0, 1, 0}, {1, 1, 1});
  Rigidbody& body = Body(hero);
  body.SetMass(70);  // mass plays no part in a velocity change
  Step(25);
  // Measured after settling instead of taken as 1.0, so a small sinking into the road does not
  // distort the height of the jump.
  const float rest = hero.transform().position().y;

  body.AddForce({0, 12, 0}, ForceMode::VelocityChange);
  float peak = rest;
  int airSteps = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    peak = std::max(peak, hero.transform().position().y);
    // The margin of 0.02 keeps tiny movements on the ground from counting as time in the air.
    if (hero.transform().position().y > rest + 0.02f) ++airSteps;
  }

  // A launch at speed v rises v * v / (2 * g), here 144 / (2 * g).
  EXPECT_NEAR(peak - rest, 1.92f, 0.08f);
  // Going up takes v / g and coming down takes as long, hence 2 * 12 / g in seconds, compared with
  // the steps spent in the air.
  EXPECT_NEAR(airSteps * Time::fixedDeltaTime, 2 * 12 / PhysicsWorld::kDefaultGravity, 0.06f);
  EXPECT_NEAR(hero.transform().position().y, rest, 0.03f) << "landed";
}

// A jump point's ride: gravity off, the body carried by a moving parent.
TEST_F(PhysicsTest, BodyWithoutGravityRidesItsMovingParent) {
  SceneObject& carrier = world.CreateObject("Carrier");
  SceneObject& hero = Box("Hero", {0, 1, 0}, {1, 1, 1});
  Rigidbody& body = Body(hero);
  Step();
  body.SetUseGravity(false);
  // The step before ran with gravity and left some falling speed, which would make the hero drift
  // away from its carrier.
  body.SetVelocity({0, 0, 0});
  hero.transform().SetParent(&carrier.transform());
  // Set again after the change of parent, so the offset from the carrier is exactly one unit up
  // whatever the earlier fall did.
  hero.transform().SetLocalPosition({0, 1, 0});
  for (int i = 1; i <= 50; ++i) {
    carrier.transform().SetPosition({0, 0.1f * i, 0.2f * i});
    Step();
  }
  // The carrier ends at y = 0.1 * 50 = 5 and z = 0.2 * 50 = 10, and the hero keeps its offset of 1
  // in y.
  EXPECT_NEAR(hero.transform().position().y, 6.0f, 1e-3f);
  EXPECT_NEAR(hero.transform().position().z, 10.0f, 1e-3f);
  body.SetUseGravity(true);
  Step(10);
  EXPECT_LT(hero.transform().position().y, 5.9f) << "falls again once gravity is back";
}

// The hero's layout: solid body box and foot trigger on children of the root's body.
TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndReportToTheirOwnObjects) {
  SceneObject& road = Ground();
  road.SetTag("Road");
  SceneObject& root = world.CreateObject("HeroRoot");
  root.transform().SetPosition({0, 2, 0});
  Rigidbody& body = Body(root);
  auto& rootLog = root.AddBehaviour<Contacts>();
  // Centred 0.5 above the root with a height of 1, so its underside is level with the root's
  // origin and the root comes to rest at the road's top, 0.5.
  SceneObject& bodySensor = Box("BodySensor", {0, 0.5f, 0}, {1, 1, 1}, false, &root);
  auto& bodyLog = bodySensor.AddBehaviour<Contacts>();
  // Reaches 0.15 below the root's origin. With the root at rest at 0.5 it spans 0.35 to 0.65 and
  // so dips into the road. It overlaps the body box too, which must go unreported.
  SceneObject& foot = Box("Foot", {0, 0, 0}, {0.5f, 0.3f, 0.5f}, true, &root);
  auto& footLog = foot.AddBehaviour<Contacts>();

  Step(80);

  EXPECT_EQ(bodySensor.GetBehaviour<BoxCollider>()->attachedRigidbody(), &body);
  EXPECT_EQ(foot.GetBehaviour<BoxCollider>()->attachedRigidbody(), &body);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f) << "the child box stands on the road";
  EXPECT_EQ(bodyLog.log, std::vector<std::string>{"hit Ground"});
  ASSERT_FALSE(footLog.log.empty()) << "the foot overlaps the road";
  EXPECT_EQ(footLog.log.front(), "enter Ground");
  EXPECT_EQ(footLog.Count("enter BodySensor"), 0) << "pairs inside one body are never reported";
  EXPECT_TRUE(rootLog.log.empty()) << "children's contacts stay with the children";
}

// The slide: resizing a body's collider while it touches things changes nothing else.
TEST_F(PhysicsTest, ResizingABodyColliderKeepsItsContacts) {
  Ground();
  SceneObject& zone = Box("Zone", {0, 1, 0}, {3, 3, 3}, true);
  SceneObject& hero = Box("Hero", {0, 1, 0}, {1, 1, 1});
  Body(hero);
  auto& heroLog = hero.AddBehaviour<Contacts>();
  auto& box = *hero.GetBehaviour<BoxCollider>();
  Step(20);

  for (int i = 0; i < 6; ++i) {
    // Even rounds shrink the box and odd ones restore it, so the last round ends at full size.
    // Size and centre change with no step between them, since the half-changed box would hang
    // above the road or reach into it.
    box.SetSize({1, i % 2 == 0 ? 0.26f : 1.0f, 1});
    // The low box has its underside at -0.37 - 0.13 = -0.5, the same as the full box, so the hero
    // neither drops nor loses the road.
    box.SetCenter({0, i % 2 == 0 ? -0.37f : 0.0f, 0});
    Step(5);
  }

  EXPECT_EQ(heroLog.Count("hit Ground"), 1);
  EXPECT_EQ(heroLog.Count("enter Zone"), 1);
  EXPECT_EQ(heroLog.Count("exit Zone"), 0);
  EXPECT_NEAR(hero.transform().position().y, 1.0f, 0.05f);
  (void)zone;
}

TEST_F(PhysicsTest, HandlersMayDestroyAndSwitchThingsDuringContacts) {
  struct Case {
    const char* name;
    std::function<void(Collider& other, SceneObject& self)> onEnter;
  };
  const std::vector<Case> cases = {
      {"destroy other", [](Collider& other, SceneObject&) { Destroy(&other.gameObject()); }},
      {"destroy self", [](Collider&, SceneObject& self) { Destroy(&self); }},
      {"disable other", [](Collider& other, SceneObject&) { other.SetEnabled(false); }},
      {"deactivate self", [](Collider&, SceneObject& self) { self.SetActive(false); }},
      {"throw", [](Collider&, SceneObject&) { throw std::runtime_error("boom"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    // Declared before `local`, so it outlives the behaviour that writes to it, even one destroyed
    // together with the world.
    std::vector<std::string> heard;  // by a second behaviour, which hears after the first acted
    World local;
    SceneObject& hero = local.CreateObject("Hero");
    hero.AddBehaviour<BoxCollider>();
    hero.AddBehaviour<Rigidbody>().SetUseGravity(false);
    auto& heroLog = hero.AddBehaviour<Contacts>();
    heroLog.onEnter = [&](Collider& other) { c.onEnter(other, hero); };
    // Added after the acting behaviour, as the order of messages matters here. Its lines go to
    // `heard` because a case may destroy the hero and this log with it.
    hero.AddBehaviour<Contacts>().mirror = &heard;
    for (int i = 0; i < 2; ++i) {
      SceneObject& gold = local.CreateObject("Gold" + std::to_string(i));
      gold.AddBehaviour<BoxCollider>().SetTrigger(true);
      gold.AddBehaviour<Contacts>();
    }

    for (int i = 0; i < 4; ++i) local.Frame(Time::fixedDeltaTime);

    // Whatever a handler did, every contact heard ends at most once and only after it began;
    // golds taken away end their contacts.
    const bool othersLeave = std::string(c.name).ends_with("other");
    for (const std::string gold : {"Gold0", "Gold1"}) {
      // At most one rather than exactly one: when the hero removes itself on the first enter, the
      // other gold's may never be heard.
      EXPECT_LE(Count(heard, "enter " + gold), 1);
      EXPECT_LE(Count(heard, "exit " + gold), Count(heard, "enter " + gold));
      // Derived from the case's name ending in "other", so renaming a case can switch these checks
      // off. Together with the limits above, one exit here also means exactly one enter.
      if (othersLeave) {
        EXPECT_EQ(Count(heard, "exit " + gold), 1) << gold;
      }
    }
    if (othersLeave) {
      EXPECT_EQ(local.GetSystem<PhysicsWorld>().contactCount(), 0);
    }
    const bool threw = std::string(c.name) == "throw";
    // One exception for each gold's enter. The other frames bring no further enters, so they log
    // none.
    EXPECT_EQ(logs.Count(LogLevel::Exception), threw ? 2 : 0);
    if (threw) {
      // An exception in the first behaviour must not keep the message from the second one.
      EXPECT_EQ(Count(heard, "enter Gold0") + Count(heard, "enter Gold1"), 2);
    }
  }
}

// A handler may be the first user of another system (a jump point starts the first tween).
class CountingSystem : public System {
 public:
  using System::System;
  void OnFixedStep(float) override { ++steps; }
  int steps = 0;
};
// A type of its own, so that asking for it inside the handler creates a new system instead of
// finding the CountingSystem already there.
class LateSystem : public CountingSystem {
  using CountingSystem::CountingSystem;
};

TEST_F(PhysicsTest, HandlerMayCreateASystemDuringTheStep) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& zoneLog = zone.AddBehaviour<Contacts>();
  world.GetSystem<CountingSystem>();  // stepped after physics
  zoneLog.onEnter = [&](Collider&) { world.GetSystem<LateSystem>(); };
  SceneObject& hero = Box("Hero", {0, 0, 0}, {1, 1, 1});
  Body(hero, false);
  Step(3);
  ASSERT_NE(world.FindSystem<LateSystem>(), nullptr);
  // Created during the first step, so it must run in the second and third. Whether it also runs in
  // the step that created it is left open.
  EXPECT_GE(world.FindSystem<LateSystem>()->steps, 2);
  // Exactly one call a step: a system added in the middle of the step must not make this one be
  // skipped or run twice.
  EXPECT_EQ(world.FindSystem<CountingSystem>()->steps, 3);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidCollider) {
  Ground();
  SceneObject& root = world.CreateObject("Root");
  root.transform().SetPosition({0, 3, 0});
  Body(root, false);
  Box("Part", {0, 0, 0}, {1, 1, 1}, false, &root);  // a body's child: [2.5, 3.5] in y
  Box("Cloud", {0, 5, 0}, {2, 1, 2}, true);

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Part") << "triggers are skipped";
  // From y = 10 down to the part's top at 3.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // The last argument lets the ray hit triggers, and the cloud's top at 5.5 comes before the
  // part's.
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, true));
  EXPECT_EQ(hit.collider->gameObject().name(), "Cloud");

  root.transform().SetPosition({10, 3, 0});  // seen without waiting for a step
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  // Five units reach down to y = 5. That enters the cloud, which is skipped as a trigger, and ends
  // well above the ground.
  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 5));
}

// Colliders are only re-placed when something above them changed: a move two levels up and a
// body's scale must still reach them.
TEST_F(PhysicsTest, ACollidersPlaceFollowsEveryTransformAboveIt) {
  SceneObject& top = world.CreateObject("Top");
  SceneObject& mid = world.CreateObject("Mid", &top);
  SceneObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false, &mid);
  SceneObject& root = world.CreateObject("Root");
  root.transform().SetPosition({0, 0, -10});
  Body(root, false);
  Box("Part", {0, 0, 0}, {1, 1, 1}, false, &root);
  Step();

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  top.transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20));
  ASSERT_TRUE(physics.Raycast({10, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");

  // The part is 0.5 wide to each side of x = 0, so 0.8 passes it. Scaled by 2 it reaches 1.0, and
  // its top rises to y = 1, which gives the distance of 9 below.
  EXPECT_FALSE(physics.Raycast({0.8f, 10, -10}, {0, -1, 0}, 20)) << "beside the part";
  root.transform().SetLocalScale({2, 2, 2});
  Step();
  ASSERT_TRUE(physics.Raycast({0.8f, 10, -10}, {0, -1, 0}, 20, &hit)) << "the part grew";
  EXPECT_EQ(hit.collider->gameObject().name(), "Part");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

  // Left alone for some steps (it is then not looked at closely), then moved from above again,
  // and its new place read before the step.
  for (int i = 0; i < 3; ++i) Step();
  top.transform().SetPosition({20, 0, 0});
  // Reading the world position must not use up the change: the step that follows still has to
  // carry it over to the collider.
  EXPECT_NEAR(wall.transform().position().x, 20.0f, 1e-5f);
  Step();
  ASSERT_TRUE(physics.Raycast({20, 10, 0}, {0, -1, 0}, 20, &hit)) << "moved after a rest";
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  for (int i = 0; i < 3; ++i) Step();
  // With false the local values are kept, so Mid and the wall return from x = 20 to x = 0.
  mid.transform().SetParent(nullptr, false);
  Step();
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit)) << "its parent taken out";
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

// A collider left alone is not looked at again until something wakes it: each change of its
// own (size, centre, role) or of its transform must, also for the second collider of an object
// whose first one has gone. Each change comes after some steps at rest.
TEST_F(PhysicsTest, AColliderAtRestFollowsEveryChangeOfItsOwn) {
  SceneObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
  auto& box = *wall.GetBehaviour<BoxCollider>();
  SceneObject& pair = Box("Pair", {0, 0, 40}, {1, 1, 1});
  auto& second = pair.AddBehaviour<BoxCollider>();
  // Puts the second box at z = 45 in the world, apart from the first one at 40, so a ray can tell
  // them apart.
  second.SetCenter({0, 0, 5});
  struct Case {
    const char* what;
    std::function<void()> change;
    glm::vec3 hitAt;   // a ray down through here hits the collider
    glm::vec3 missAt;  // and through here it does not
  };
  // The cases build on each other: they share one world, run in this order, and each starts from
  // what the previous one left behind.
  const Case cases[] = {
      {"grown",
       [&] {
         // Reaches 2 to each side, so a ray at 1.5 hits and one at 2.5 does not.
         box.SetSize({4, 1, 1});
       },
       {1.5f, 0, 0},
       {2.5f, 0, 0}},
      {"moved off its centre",
       [&] {
         // Now covers z from 2.5 to 3.5 and leaves the origin free.
         box.SetCenter({0, 0, 3});
       },
       {0, 0, 3},
       {0, 0, 0}},
      {"made a trigger", [&] { box.SetTrigger(true); }, {0, 0, 40}, {0, 0, 3}},
      {"back to solid", [&] { box.SetTrigger(false); }, {0, 0, 3}, {0, 0, 100}},
      {"its object's first collider taken out",
       [&] { pair.GetBehaviour<BoxCollider>()->SetEnabled(false); },
       {0, 0, 45},
       {0, 0, 40}},
      {"then the object moved",
       [&] {
         // The object's remaining box is the one 5 ahead of it, so it has to move from (0, 0, 45)
         // to (10, 0, 45).
         pair.transform().SetPosition({10, 0, 40});
       },
       {10, 0, 45},
       {0, 0, 45}},
  };
  for (const Case& c : cases) {
    // Lets the colliders come to rest first. Without these steps the change could be picked up
    // merely because they were still being looked at.
    Step(3);
    c.change();
    Step();
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast(c.hitAt + glm::vec3(0, 10, 0), {0, -1, 0}, 20, &hit)) << c.what;
    EXPECT_FALSE(physics.Raycast(c.missAt + glm::vec3(0, 10, 0), {0, -1, 0}, 20)) << c.what;
  }
}

}  // namespace
