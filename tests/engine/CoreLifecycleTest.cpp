/*
 * Pins the order in which a World runs the hooks of its behaviours and the moment at which
 * activation, destruction and scene loads take effect, along with transforms, look-ups, messages
 * and game time. Recorder appends its hook calls to the shared list gCalls; a test drives the
 * world frame by frame, mostly through Step, and compares the list with the sequence it expects.
 * The fixture empties the list before a test, and tests clear it again to leave set-up calls out
 * of the comparison. Tests about tear-down use a World of their own in an inner block and read the
 * list after it has gone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Lives outside the fixture, so it outlasts the worlds and still holds what hooks recorded while a
// world was being destroyed.
std::vector<std::string> gCalls;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { gCalls.push_back(id_ + ".Awake"); }
  void OnEnable() override { gCalls.push_back(id_ + ".OnEnable"); }
  void Start() override { gCalls.push_back(id_ + ".Start"); }
  void Update() override { gCalls.push_back(id_ + ".Update"); }
  void LateUpdate() override { gCalls.push_back(id_ + ".LateUpdate"); }
  void OnDisable() override { gCalls.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(id_ + ".OnDestroy"); }
  // Public so that a template can rename the recorder between AddBehaviour and Awake.
  std::string id_;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  // A frame is 1/60 s, so 30 steps make half a second and 60 make a whole one, before the time
  // scale is applied.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  World world;
};

TEST_F(CoreTest, LifecycleOrderForParentAndChildren) {
  {
    // Waking is held back until this scope closes, so the parent and child are both complete
    // before the first Awake runs.
    World::BuildScope build(world);
    SceneObject& parent = world.CreateObject("parent");
    parent.AddBehaviour<Recorder>("p1");
    parent.AddBehaviour<Recorder>("p2");
    SceneObject& child = world.CreateObject("child", &parent);
    child.AddBehaviour<Recorder>("c");
    EXPECT_TRUE(gCalls.empty()) << "nothing wakes while the build is open";
  }
  // Awake and OnEnable run as a pair for one behaviour before the next one wakes, unlike the frame
  // phases below.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable",
                                              "c.Awake", "c.OnEnable"}));
  gCalls.clear();
  Step();
  // Start waits for the first frame, and a phase covers all three behaviours before the next phase
  // begins.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p1.Start", "p2.Start", "c.Start", "p1.Update",
                                              "p2.Update", "c.Update", "p1.LateUpdate",
                                              "p2.LateUpdate", "c.LateUpdate"}));
}

TEST_F(CoreTest, DeactivationDisablesSubtreeAndReactivationEnablesWithoutNewStart) {
  SceneObject& parent = world.CreateObject("parent");
  parent.AddBehaviour<Recorder>("p");
  SceneObject& child = world.CreateObject("child", &parent);
  child.AddBehaviour<Recorder>("c");
  Step();
  gCalls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched by the parent's, which is why it comes back with the parent
  // without a SetActive of its own.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  gCalls.clear();
  Step();
  EXPECT_TRUE(gCalls.empty());
  parent.SetActive(true);
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update",
                                              "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectAwakesOnFirstActivation) {
  SceneObject& object = world.CreateObject("o");
  // The object is switched off before the behaviour is added, so adding it wakes nothing. The
  // later activation wakes it at once, without a frame in between.
  object.SetActive(false);
  object.AddBehaviour<Recorder>("r");
  EXPECT_TRUE(gCalls.empty());
  object.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(CoreTest, DestructionIsDeferredAndRefsReadEmptyAfterwards) {
  SceneObject& parent = world.CreateObject("parent");
  Recorder& p = parent.AddBehaviour<Recorder>("p");
  SceneObject& child = world.CreateObject("child", &parent);
  child.AddBehaviour<Recorder>("c");
  Ref<SceneObject> parentRef(parent);
  // This one watches a behaviour on the child, which is never named in the Destroy call: it must
  // read empty because its whole branch went.
  Ref<Recorder> childBehaviour(child.GetBehaviour<Recorder>());
  Ref<Recorder> parentBehaviour(p);
  Step();
  gCalls.clear();

  world.Destroy(&parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_TRUE(gCalls.empty());
  Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childBehaviour);
  EXPECT_FALSE(parentBehaviour);
  EXPECT_EQ(world.objectCount(), 0u);
  // Only the last four calls count, so whatever the frame ran before the destruction does not
  // matter. Both objects are disabled before either gets OnDestroy, parent first in both passes.
  const std::vector<std::string> tail(gCalls.end() - 4, gCalls.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(CoreTest, DelayedDestroyFollowsGameTime) {
  // 0.5 s of game time: 30 frames at full speed, 60 at half speed, never while paused.
  struct Case {
    float timeScale;
    int framesKept;
  };
  // The second number is one frame short of the limit: 29 frames make 29/60 s, just under 0.5. Two
  // further frames then carry the clock past it even if rounding leaves the sum a hair below 0.5
  // at frame 30.
  for (const Case c : {Case{1.0f, 29}, Case{0.5f, 59}, Case{0.0f, 200}}) {
    SCOPED_TRACE(c.timeScale);
    Time::timeScale = c.timeScale;
    SceneObject& object = world.CreateObject("o");
    Ref<SceneObject> ref(object);
    world.Destroy(&object, 0.5f);
    Step(c.framesKept);
    EXPECT_TRUE(ref);
    if (c.timeScale > 0.0f) {
      Step(2);
      EXPECT_FALSE(ref);
    } else {
      // With game time stopped the delay cannot run out, so the object is removed by a destroy
      // without delay, which takes effect even while paused.
      world.Destroy(&object);
      Step();
    }
  }
  // The scale is static and outlives the fixture's world, so it is put back to full speed.
  Time::timeScale = 1.0f;
}

TEST_F(CoreTest, ReparentKeepsWorldPositionAndSiblingOrderIsKept) {
  SceneObject& a = world.CreateObject("a");
  a.transform().SetPosition({1, 2, 3});
  a.transform().SetEulerAngles({0, 90, 0});
  SceneObject& b = world.CreateObject("b");
  b.transform().SetPosition({5, 0, 0});
  // Keeping the world position means a new local one. The offset from a is (4, -2, -3), and
  // undoing a's 90 degree turn about y makes it (3, -2, 4).
  b.transform().SetParent(&a.transform(), true);
  const glm::vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  SceneObject& c = world.CreateObject("c", &a);
  // b already holds index 0, so the new child comes after it until it is moved to the front.
  EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(a.transform().GetChild(0), &c.transform());
  EXPECT_EQ(a.transform().Find("b"), &b.transform());
  // Rotating 90 degrees about y turns forward (+z) to the right (+x).
  const glm::vec3 f = a.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  const glm::vec3 e = a.transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);
}

// Euler angles turn about z, then x, then y. Angles of 0 are skipped in the product: the turn
// must equal the full one exactly, whichever axes are zero.
TEST(TransformTest, EulerTurnsWithZeroAnglesEqualTheFullProduct) {
  const auto full = [](const glm::vec3& e) {
    const glm::vec3 r = glm::radians(e);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  };
  // The list holds the cases a shortcut for zero could get wrong: -0 compares equal to 0, 1e-30
  // does not, and 360 degrees looks like no turn but gives a quaternion with w near -1 instead of
  // 1.
  const float angles[] = {0.0f, -0.0f, 5.0f, -25.0f, 90.0f, 170.0f, -170.0f, 360.0f, 1e-30f};
  for (float x : angles) {
    for (float y : angles) {
      for (float z : angles) {
        const glm::quat got = Transform::QuatFromEuler({x, y, z});
        const glm::quat want = full({x, y, z});
        // Exact equality is meant, with no tolerance, though it still takes -0 and 0 as the same
        // value.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], want[i]) << x << " " << y << " " << z;
      }
    }
  }
  // Not commutative: the order matters.
  const glm::vec3 f = Transform::QuatFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1);
  // The turn about x comes first and takes +z to -y, which the turn about y leaves alone. In the
  // other order the result would be +x.
  EXPECT_NEAR(f.x, 0.0f, 1e-5f);
  EXPECT_NEAR(f.y, -1.0f, 1e-5f);
}

// World poses are cached: each change up the chain must reach every descendant read after it.
TEST_F(CoreTest, WorldPoseFollowsChangesAnywhereAboveIt) {
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b", &a);
  SceneObject& c = world.CreateObject("c", &b);
  c.transform().SetLocalPosition({0, 0, 1});
  const auto near = [](const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f) << got.x << " " << got.y << " " << got.z;
  };
  near(c.transform().position(), {0, 0, 1});  // read once so the chain is cached

  a.transform().SetPosition({10, 0, 0});
  near(c.transform().position(), {10, 0, 1});
  b.transform().SetLocalEulerAngles({0, 90, 0});
  // b's turn swings c's local offset of 1 from +z to +x, so c goes from (10, 0, 1) to (11, 0, 0).
  near(c.transform().position(), {11, 0, 0});
  near(c.transform().forward(), {1, 0, 0});
  a.transform().SetLocalScale({2, 2, 2});
  // Scaling a doubles the offset below it: 10 + 2 * 1 = 12.
  near(c.transform().position(), {12, 0, 0});
  near(c.transform().lossyScale(), {2, 2, 2});

  // Moving to a new parent, with and without keeping the world pose.
  SceneObject& d = world.CreateObject("d");
  d.transform().SetPosition({0, 5, 0});
  near(d.transform().position(), {0, 5, 0});
  // Without keeping the world pose, c's local offset (0, 0, 1) stays and is read from d instead,
  // free of the turn and scale it had under b.
  c.transform().SetParent(&d.transform(), false);
  near(c.transform().position(), {0, 5, 1});
  d.transform().SetParent(&a.transform(), true);
  // d now hangs under a parent scaled by 2 but keeps its world pose. If that scale leaked through,
  // c would stand at z = 2.
  near(c.transform().position(), {0, 5, 1});
  // c is two levels below a by now, so the move has to pass through d to reach it.
  a.transform().Translate({0, 1, 0}, true);
  near(c.transform().position(), {0, 6, 1});
  c.transform().SetParent(nullptr, true);
  near(c.transform().position(), {0, 6, 1});
  // c has no parent any more, so moving a must leave it where it is.
  a.transform().SetPosition({0, 0, 0});
  near(c.transform().position(), {0, 6, 1});
  near(c.transform().TransformPoint({0, 0, 1}), {0, 6, 2});
}
TEST_F(CoreTest, FindByNameTagAndType) {
  SceneObject& a = world.CreateObject("Alpha");
  a.SetTag("Road");
  SceneObject& b = world.CreateObject("Beta", &a);
  b.AddBehaviour<Recorder>("r");
  EXPECT_EQ(world.Find("Beta"), &b);
  EXPECT_EQ(world.Find("Alpha/Beta"), &b);
  EXPECT_EQ(world.FindWithTag("Road"), &a);
  // Tags are matched with case.
  EXPECT_EQ(world.FindWithTag("road"), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(a.GetBehaviourInChildren<Recorder>(), nullptr);
  // Look-up by type passes over inactive objects unless true is given, as the two checks after
  // this show.
  b.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

class Base : public Behaviour {};
class DerivedA : public Base {};
class DerivedB : public Base {};
// Shares only Behaviour with the types above, so it must not turn up in a search for Base.
class Other : public Behaviour {};

// The index by type must answer as a walk of every behaviour in the order they were added would:
// derived types included, across types added before and after the first look-up, through
// removals and through a type whose every behaviour went and came back.
TEST_F(CoreTest, LookUpByTypeFollowsAdditionsAndRemovals) {
  // Asking first makes the index meet Base while it has no members; the additions that follow must
  // still reach it.
  EXPECT_EQ(world.FindObjectOfType<Base>(), nullptr) << "looked up before any exists";
  SceneObject& one = world.CreateObject("one");
  DerivedB& b1 = one.AddBehaviour<DerivedB>();
  one.AddBehaviour<Other>();
  SceneObject& two = world.CreateObject("two");
  DerivedA& a1 = two.AddBehaviour<DerivedA>();
  Base& base = two.AddBehaviour<Base>();
  DerivedB& b2 = two.AddBehaviour<DerivedB>();

  EXPECT_EQ(world.FindObjectOfType<Base>(), &b1);
  EXPECT_EQ(world.FindObjectOfType<DerivedA>(), &a1);
  // The order is that of addition, not grouped by type: DerivedB, DerivedA, Base, then DerivedB
  // again.
  EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&b1, &a1, &base, &b2}));
  EXPECT_EQ(world.FindObjectsOfType<DerivedB>(), (std::vector<DerivedB*>{&b1, &b2}));

  one.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Base>(), &a1);
  EXPECT_EQ(world.FindObjectOfType<Base>(true), &b1);
  one.SetActive(true);

  // Destroys a single behaviour, not its object: one stays and takes a new DerivedA further down.
  world.Destroy(&b1);
  EXPECT_EQ(world.FindObjectOfType<Base>(), &a1) << "a behaviour being destroyed is not found";
  world.Destroy(&a1);
  Step();
  EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&base, &b2}));
  EXPECT_EQ(world.FindObjectOfType<DerivedA>(), nullptr);

  // The last DerivedA went; a new one is found again, after those added before it.
  DerivedA& a2 = one.AddBehaviour<DerivedA>();
  EXPECT_EQ(world.FindObjectOfType<DerivedA>(), &a2);
  EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&base, &b2, &a2}));

  // Destroying the object takes base and b2 with it; a2 and the Other on the first object remain.
  world.Destroy(&two);
  Step();
  EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&a2}));
  EXPECT_NE(world.FindObjectOfType<Other>(), nullptr);
}

class Quiet : public Behaviour {};
// Overrides its hooks as private members. Virtual calls ignore access, but a check that names
// these members from outside the class could not reach them.
class HiddenHooks : public Behaviour {
 public:
  std::string id;

 private:
  void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
  void Update() override { gCalls.push_back(id + ".Update"); }
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
};
class InheritedHooks : public HiddenHooks {};

// The frame walks only behaviours that have a per-frame hook: a hook overridden out of sight
// (private, or in a base class) must still run, in the order the behaviours were added.
TEST_F(CoreTest, PerFrameHooksRunWhereverTheyAreOverridden) {
  using namespace behaviour_detail;
  // Checked while compiling, so a hook missed by the detection stops the build instead of silently
  // never running.
  static_assert(TicksOf<Quiet>() == 0);
  static_assert(TicksOf<Recorder>() == (kTickUpdate | kTickLate));
  static_assert(TicksOf<HiddenHooks>() == (kTickFixed | kTickUpdate | kTickLate));
  SceneObject& o = world.CreateObject("o");
  o.AddBehaviour<Quiet>();
  o.AddBehaviour<HiddenHooks>().id = "h";
  o.AddBehaviour<Recorder>("r");
  o.AddBehaviour<Quiet>();
  o.AddBehaviour<InheritedHooks>().id = "i";
  Step();  // starts
  gCalls.clear();
  // This frame is one fixed step long, so FixedUpdate appears once for each of the two behaviours
  // that have it. Recorder has none and is absent from that phase.
  world.Frame(static_cast<float>(Time::fixedDeltaTime));
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"h.FixedUpdate", "i.FixedUpdate", "h.Update", "r.Update",
                                      "i.Update", "h.LateUpdate", "r.LateUpdate", "i.LateUpdate"}));
}

TEST_F(CoreTest, MissingTemplateLogsAndCopiesNothing) {
  LogCapture log;
  // An unknown path gives null and a single error that names it, and no half-built object stays
  // behind.
  EXPECT_EQ(world.Instantiate("Enemies/Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Enemies/Nope"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(CoreTest, TemplateBuildsFreshTreeAwakenedAfterWiring) {
  world.RegisterTemplate("Things/Box", [](World& w) {
    SceneObject& root = w.CreateObject("Box");
    Recorder& r = root.AddBehaviour<Recorder>("first");
    r.id_ = "wired";  // set after AddBehaviour, before Awake
    return &root;
  });
  SceneObject& parent = world.CreateObject("host");
  SceneObject* a = world.Instantiate("Things/Box", &parent);
  SceneObject* b = world.Instantiate("Things/Box");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), &parent.transform());
  // The builder opens no BuildScope itself, so Instantiate has to hold the waking back. Had Awake
  // run inside AddBehaviour, this entry would read first.Awake.
  EXPECT_EQ(gCalls.front(), "wired.Awake");
}

TEST_F(CoreTest, SceneLoadKeepsPersistentObjectsOnly) {
  int builds = 0;
  world.RegisterScene("Loading", [&](World& w) {
    ++builds;
    w.CreateObject("loader");
    SceneObject& keeper = w.CreateObject("keeper");
    w.DontDestroyOnLoad(keeper);
  });
  world.RegisterScene("GamePlay", [&](World& w) { w.CreateObject("level"); });
  // This form builds the scene before it returns, while LoadScene below only asks for the change
  // and leaves the old scene standing until the frame ends.
  world.LoadSceneNow("Loading");
  EXPECT_EQ(builds, 1);
  world.LoadScene("GamePlay");
  EXPECT_NE(world.Find("loader"), nullptr) << "load waits for the end of the frame";
  Step();
  EXPECT_EQ(world.activeSceneName(), "GamePlay");
  EXPECT_EQ(world.Find("loader"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("level"), nullptr);

  auto load = world.LoadSceneAsync("Loading");
  float last = -1;
  int frames = 0;
  // The limit of 20 frames ends the loop if the load never finishes, so the test fails instead of
  // hanging. Progress may pause from one frame to the next but must not fall.
  while (!load->isDone && frames < 20) {
    EXPECT_GE(load->progress, last);
    last = load->progress;
    Step();
    ++frames;
  }
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(load->progress, 1.0f);
  EXPECT_EQ(world.activeSceneName(), "Loading");
}

TEST_F(CoreTest, TimeScaleAffectsGameTimeOnly) {
  Time::timeScale = 0.0f;
  Step(60);
  // Sixty frames of 1/60 s pass in real time while game time stands still.
  EXPECT_NEAR(Time::time, 0.0, 1e-9);
  EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-4);
  Time::timeScale = 0.5f;
  Step(60);
  // Another second at half speed adds 0.5 s to a game clock that the pause left at 0.
  EXPECT_NEAR(Time::time, 0.5, 1e-4);
}

class FixedCounter : public Behaviour {
 public:
  void FixedUpdate() override { ++fixed; }
  int fixed = 0;
};

TEST_F(CoreTest, FixedStepRunsAtFiftyHertzOfScaledTime) {
  FixedCounter& c = world.CreateObject("c").AddBehaviour<FixedCounter>();
  Step(60);
  // Sixty frames add up to about 1 s, or 50 steps of 0.02 s; rounding may put the last step on
  // either side of the end, hence the margin of one.
  EXPECT_NEAR(c.fixed, 50, 1);
  Time::timeScale = 0.0f;
  const int before = c.fixed;
  Step(60);
  EXPECT_EQ(c.fixed, before);
}

// Lets a part go when its owner is destroyed, as a trail or a spark would want.
class Releaser : public Behaviour {
 public:
  void OnDestroy() override {
    if (part) part->transform().SetParent(nullptr);
  }
  SceneObject* part = nullptr;
};

TEST_F(CoreTest, PartMovedOutByOnDestroyIsDestroyedOnceWithItsOwner) {
  {
    // A world of its own is torn down at the end of this block, so an OnDestroy repeated by the
    // tear-down would be in the counts below.
    World local;
    SceneObject& owner = local.CreateObject("owner");
    SceneObject& part = local.CreateObject("part", &owner);
    local.CreateObject("tip", &part).AddBehaviour<Recorder>("tip");
    part.AddBehaviour<Recorder>("part");
    owner.AddBehaviour<Releaser>().part = &part;
    const Ref<SceneObject> partRef(part);
    local.Frame(0.02f);
    gCalls.clear();

    // The free function is given no world, yet it must act on the one that holds the object, not
    // on the fixture's, which is alive as well.
    Destroy(&owner);
    local.Frame(0.02f);
    EXPECT_FALSE(partRef) << "it was told it is destroyed, so it is gone";
    EXPECT_EQ(local.objectCount(), 0u);
    // The part was moved to the top level during the destruction, so it must have left the list of
    // roots too.
    EXPECT_EQ(local.RootTransforms().size(), 0u);
  }
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "part.OnDestroy"), 1);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "tip.OnDestroy"), 1);
}

// Leaves something behind on its object when it is switched off.
class LeavesANote : public Behaviour {
 public:
  // Adds to the object's behaviours in the middle of the pass that disables them, so that pass has
  // to cope with a list that grows under it.
  void OnDisable() override {
    gCalls.push_back("leaver.OnDisable");
    gameObject().AddBehaviour<Recorder>("note");
  }
};

TEST_F(CoreTest, BehaviourAddedWhileItsObjectIsBeingDestroyedGoesThroughTheWholeLifecycle) {
  {
    World local;
    SceneObject& o = local.CreateObject("o");
    o.AddBehaviour<LeavesANote>();
    o.AddBehaviour<Recorder>("r");
    local.Frame(0.02f);
    Destroy(&o);
    local.Frame(0.02f);
    EXPECT_EQ(local.objectCount(), 0u);
  }
  // Starting at this entry leaves out the waking and the frame calls that came before the
  // destruction.
  const auto from = std::find(gCalls.begin(), gCalls.end(), "leaver.OnDisable");
  // The note wakes at once, between two OnDisable calls, and as the last one added it is disabled
  // and destroyed after r.
  EXPECT_EQ(
      std::vector<std::string>(from, gCalls.end()),
      (std::vector<std::string>{"leaver.OnDisable", "note.Awake", "note.OnEnable", "r.OnDisable",
                                "note.OnDisable", "r.OnDestroy", "note.OnDestroy"}));
}

// Learns a second operation the first time it is asked for one.
class Learner : public Behaviour {
 public:
  void Awake() override {
    OnMessage("Learn", [this] {
      // Registers while the outer handler is still running. If growing the list moved or freed
      // that handler, the captured this used on the next line would be gone.
      OnMessage("Learned", [this] { ++learned; });
      ++asked;  // reads this handler's own capture after the list grew
    });
  }
  int asked = 0;
  int learned = 0;
};

TEST_F(CoreTest, MessageHandlerMayRegisterAnother) {
  auto& learner = world.CreateObject("l").AddBehaviour<Learner>();
  EXPECT_TRUE(learner.gameObject().SendMessage("Learn"));
  // This succeeds only because the first message registered a handler for it.
  EXPECT_TRUE(learner.gameObject().SendMessage("Learned"));
  EXPECT_EQ(learner.asked, 1);
  EXPECT_EQ(learner.learned, 1);
}

class Thrower : public Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(CoreTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  // Added before the recorder, so its exception comes first in the update phase and anything
  // recorded after it proves that the frame went on.
  world.CreateObject("t").AddBehaviour<Thrower>();
  Recorder& r = world.CreateObject("r").AddBehaviour<Recorder>("r");
  Step();
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(gCalls.back(), "r.LateUpdate");
  (void)r;
}

}  // namespace
