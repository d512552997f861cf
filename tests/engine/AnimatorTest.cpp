#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Viewers.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The frame counts in the tests rest on this step: 0.5 s of Strike is 10 frames, a 0.1 s fade is
// 2. Changing it means recounting them.
constexpr float kFrame = 0.05f;

// Counts the animation events it receives, as a model's event relay would.
class Relay : public Behaviour {
 public:
  int ends = 0;
  int steps = 0;
  // Makes the handler deactivate the very object whose Animator is raising the event.
  bool hideOnDie = false;
  void Awake() override {
    OnMessage("End", [this] { ++ends; });
    OnMessage("Step", [this] { ++steps; });
    OnMessage("OnDie", [this] {
      if (hideOnDie) gameObject().SetActive(false);
    });
  }
};

std::shared_ptr<AnimatorController> MakeController() {
  auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, WrapMode::Loop);
  idle->Position("Body", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}});
  auto run = std::make_shared<AnimationClip>("Run", 0.5f, WrapMode::Loop);
  run->Rotation("Body/ArmR", {{0.0f, {40, 0, 0}}, {0.25f, {-40, 0, 0}}, {0.5f, {40, 0, 0}}})
      .AddEvent(0.25f, "Step");
  // Names the bare part "ArmR" where Run gives the full path; the pose test reads Body/ArmR, so a
  // bare name must be found deeper in the tree. Linear keys make the angle at half time exactly
  // 45.
  auto strike = std::make_shared<AnimationClip>("Strike", 0.5f, WrapMode::Once);
  strike->Rotation("ArmR", {{0.0f, {0, 0, 0}}, {0.5f, {90, 0, 0}}}, Interpolation::Linear)
      .AddEvent(0.5f, "End");
  // The empty path turns the animator's own object.
  auto die = std::make_shared<AnimationClip>("Die", 0.4f, WrapMode::Once);
  die->Rotation("", {{0.0f, {0, 0, 0}}, {0.4f, {-90, 0, 0}}}).AddEvent(0.4f, "OnDie");

  auto c = std::make_shared<AnimatorController>("Test");
  c->AddBool("playing").AddBool("die").AddTrigger("fight1").AddTrigger("jump");
  c->AddState("Idle", idle).AddState("Run", run).AddState("Strike", strike).AddState("Die", die);
  // A state without a clip counts as 1 s long, so the exit time of 0.2 below leaves it after 0.2
  // s, or 4 frames.
  c->AddState("Jump", nullptr);
  c->AddTransition("Idle", "Run").If("playing").Fade(0.1f);
  c->AddTransition("Run", "Idle").IfNot("playing").Fade(0.1f);
  c->AddTransition("Run", "Jump").If("jump").Fade(0.0f);
  c->AddTransition("Jump", "Run").ExitTime(0.2f).Fade(0.0f);
  c->AddAnyStateTransition("Strike").If("fight1").Fade(0.05f);
  // Exit time 1.0 is the end of the clip, so the End event at 0.5 s comes before the state is
  // left.
  c->AddTransition("Strike", "Idle").ExitTime(1.0f).Fade(0.1f);
  c->AddAnyStateTransition("Die").If("die").Fade(0.0f);
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    SceneObject& model = world.CreateObject("Model");
    SceneObject& body = world.CreateObject("Body", &model);
    // The offset is not zero, so a test can tell a rest position that was kept from one reset to
    // the origin.
    world.CreateObject("ArmR", &body).transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    relay = &model.AddBehaviour<Relay>();
    animator = &model.AddBehaviour<Animator>();
    animator->SetController(controller);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }
  Transform& Arm() { return *animator->transform().Find("Body/ArmR"); }

  World world;
  std::shared_ptr<AnimatorController> controller = MakeController();
  // Both point into objects that world owns; world must outlive their use.
  Relay* relay = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerLeadsToItsStateAndTheEndEventFiresOnce) {
  Step(3);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetTrigger("fight1");
  Step();
  EXPECT_EQ(animator->nextStateName(), "Strike");
  EXPECT_FALSE(animator->GetBool("fight1"));  // taken by the transition
  // With the frame before, at most 0.35 s of Strike has run, short of End at 0.5 s; the next six
  // frames carry it past.
  Step(6);                                    // 0.05 s fade, then into the clip
  EXPECT_TRUE(animator->IsInState("Strike"));
  EXPECT_EQ(relay->ends, 0);
  Step(6);
  EXPECT_EQ(relay->ends, 1);
  // One more second covers the exit and the 0.1 s fade to Idle, and shows that End does not repeat
  // while the clip is held or faded out.
  Step(20);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(relay->ends, 1);
}

TEST_F(AnimatorTest, TriggerSetTwiceBeforeItIsTakenIsTakenOnce) {
  Step();
  animator->SetTrigger("fight1");
  animator->SetTrigger("fight1");
  // Two seconds leave room for a second 0.5 s strike, so a trigger counted twice would show up as
  // ends == 2.
  Step(40);
  EXPECT_EQ(relay->ends, 1);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // A trigger no transition from here uses waits: "jump" is only taken from Run.
  animator->SetTrigger("jump");
  Step(10);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(animator->GetBool("jump"));
  // Stays true from here on, so that Jump's return to Run is not followed at once by Run's way
  // back to Idle.
  animator->SetBool("playing", true);
  Step(4);  // fade into Run, then the waiting trigger takes it to Jump
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_FALSE(animator->GetBool("jump"));
  Step(6);  // exit time 0.2 of an empty state's 1 s
  EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, ClipsPoseTheirPartsAndLoopEventsFireEachCycle) {
  animator->Play("Strike");
  Step(5);  // 0.25 s into a linear 0 -> 90 degree swing
  EXPECT_NEAR(Arm().localEulerAngles().x, 45.0f, 0.1f);
  EXPECT_EQ(Arm().localPosition(), glm::vec3(0.5f, 1.0f, 0.0f));  // position is not animated

  // Set before Play, or Run's IfNot("playing") transition would take it to Idle and the steps
  // would stop.
  animator->SetBool("playing", true);
  animator->Play("Run");
  // Step sits at 0.25 s of each cycle, so it fires at 0.25, 0.75, 1.25 and 1.75 s: four times.
  Step(40);  // 2 s of a 0.5 s loop with one step each cycle
  EXPECT_EQ(relay->steps, 4);
  // Body is animated only by Idle: outside it, it rests.
  EXPECT_EQ(animator->transform().Find("Body")->localPosition(), glm::vec3(0.0f));
}

// A clip keeps its last evaluation for animators that play it in step; one out of step, or a
// clip given another track, must still get its own values.
TEST_F(AnimatorTest, FiguresPlayingOneClipInOrOutOfStepEachGetTheirOwnPose) {
  const auto& idle = *controller->states()[0].clip;
  const auto body = [](Animator& a) { return a.transform().Find("Body")->localPosition(); };
  const auto make = [&] {
    SceneObject& model = world.CreateObject("Model");
    world.CreateObject("Body", &model);
    Animator& a = model.AddBehaviour<Animator>();
    a.SetController(controller);
    return &a;
  };
  Animator* twin = make();
  Step(3);
  Animator* late = make();
  Step(6);
  // Seconds into the clip, added up frame by frame as the animators do.
  float nine = 0.0f;
  float six = 0.0f;
  for (int i = 0; i < 9; ++i) nine += kFrame;
  for (int i = 0; i < 6; ++i) six += kFrame;
  EXPECT_EQ(body(*animator), AnimationClip::Sample(idle.tracks()[0], nine));
  EXPECT_EQ(body(*twin), body(*animator)) << "in step: the same pose";
  EXPECT_EQ(body(*late), AnimationClip::Sample(idle.tracks()[0], six)) << "out of step: its own";

  AnimationClip clip("Clip", 1.0f);
  clip.Position("A", {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}});
  EXPECT_EQ(clip.SampleAll(0.5f).values.size(), 1u);
  clip.Rotation("B", {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}});
  const AnimationClip::Sampled& again = clip.SampleAll(0.5f);
  ASSERT_EQ(again.values.size(), 2u) << "a track added after sampling is sampled too";
  EXPECT_EQ(again.rotations[1],
            Transform::QuatFromEuler(AnimationClip::Sample(clip.tracks()[1], 0.5f)));
}

// A pose only for looks is not written while no renderer is alive, yet the events play on and,
// once one comes, the parts show the pose they would have had all along, in or out of a fade.
// Without the flag the pose is written regardless.
TEST_F(AnimatorTest, APoseOnlyForLooksWaitsForARendererAndThenShowsTheSame) {
  const auto arm = [](Animator& a) { return a.transform().Find("Body/ArmR")->localRotation(); };
  const auto make = [&](bool onlyLooks) {
    SceneObject& model = world.CreateObject("Model");
    SceneObject& body = world.CreateObject("Body", &model);
    world.CreateObject("ArmR", &body);
    Animator& a = model.AddBehaviour<Animator>();
    a.SetController(controller);
    a.poseOnlyForLooks = onlyLooks;
    return &a;
  };
  ASSERT_FALSE(Viewers::Any());
  Animator* looks = make(true);
  Animator* plain = make(false);
  Relay& ends = looks->gameObject().AddBehaviour<Relay>();
  std::vector<Animator*> all = {animator, looks, plain};  // the fixture's is the one always seen
  for (Animator* a : all) a->Play("Strike");
  const auto seen = [&] {
    Viewers::Count(1);
    Step();
    Viewers::Count(-1);
  };
  seen();
  Step(3);  // unseen, on through the swing
  EXPECT_EQ(arm(*plain), arm(*animator));
  EXPECT_NE(arm(*looks), arm(*animator)) << "left unwritten while unseen";
  seen();
  EXPECT_EQ(arm(*looks), arm(*animator));
  Step(8);  // unseen past the swing's end
  EXPECT_EQ(ends.ends, 1) << "events play on";
  EXPECT_EQ(relay->ends, 1);
  for (Animator* a : all) a->CrossFade("Idle", 0.2f);
  Step(1);  // unseen, into the fade
  seen();   // halfway
  EXPECT_TRUE(looks->isInTransition());
  EXPECT_EQ(arm(*looks), arm(*animator)) << "in a fade";
  EXPECT_EQ(arm(*plain), arm(*animator)) << "in a fade";
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoses) {
  animator->Play("Strike");
  Step(10);  // held at its last key: 90 degrees
  animator->CrossFade("Idle", 0.2f);
  Step(2);  // halfway: from 90 toward Idle's rest pose 0
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_NEAR(Arm().localEulerAngles().x, 45.0f, 0.5f);
  Step(2);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(Arm().localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownParameterWarnsOncePerNameAndEveryWriteIsObserved) {
  std::vector<std::string> seen;
  // The test never runs a frame, so the observer has to be called during the write itself, for
  // unknown names too.
  world.GetSystem<AnimatorSystem>().parameterObserver = [&](const AnimatorParameterSet& p) {
    seen.push_back(std::string(p.parameter) + (p.known ? "" : "?") + "=" + (p.value ? "1" : "0"));
  };
  LogCapture log;
  animator->SetBool("nope", true);
  animator->SetTrigger("nope");
  animator->SetBool("missing", false);
  animator->SetBool("playing", true);
  animator->SetTrigger("fight1");
  // Three writes miss, but "nope" is reported once though it is written as a bool and as a
  // trigger: one line for it, one for "missing".
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("nope"));
  EXPECT_TRUE(log.Contains("missing"));
  EXPECT_EQ(seen, (std::vector<std::string>{"nope?=1", "nope?=1", "missing?=0", "playing=1",
                                            "fight1=1"}));
}

TEST_F(AnimatorTest, AnEventThatHidesItsObjectStopsTheAnimator) {
  relay->hideOnDie = true;
  animator->SetBool("die", true);
  // Die starts without a fade and raises OnDie at 0.4 s, the 8th frame or so; ten frames reach it.
  Step(10);
  EXPECT_FALSE(animator->gameObject().activeSelf());
  Step(5);  // inactive: nothing runs, nothing breaks
  animator->gameObject().SetActive(true);
  Step(2);
  EXPECT_TRUE(animator->IsInState("Die"));
  // Die's last key of -90 degrees reads back as 270, so the pose survived being switched off and
  // on.
  EXPECT_NEAR(animator->transform().localEulerAngles().x, 270.0f, 0.1f);
}

}  // namespace

namespace {

// Runs `onGo` when the "Go" event fires.
class GoRelay : public Behaviour {
 public:
  void Awake() override {
    OnMessage("Go", [this] {
      if (onGo) onGo();
    });
  }
  // May be empty, in which case the event does nothing.
  std::function<void()> onGo;
};

TEST(AnimatorEventTest, AnEventMayChangeTheStateOrTheController) {
  auto still = std::make_shared<AnimationClip>("Still", 1.0f, WrapMode::Loop);
  auto go = std::make_shared<AnimationClip>("Go", 1.0f, WrapMode::Loop);
  go->AddEvent(0.0f, "Go");
  auto c = std::make_shared<AnimatorController>("Events");
  c->AddTrigger("t");
  c->AddState("A", still).AddState("B", go).AddState("C", still);
  c->AddTransition("A", "B").If("t").Fade(kFrame);  // the fade ends in the frame "Go" fires
  auto other = std::make_shared<AnimatorController>("Other");
  other->AddState("X", still).AddState("Y", still);
  // Needs 0.5 s in X, while the test looks after about two frames, so Y showing up would mean that
  // time from the old controller leaked into the new one.
  other->AddAnyStateTransition("Y").ExitTime(0.5f).Fade(0.0f);

  struct Case {
    const char* name;
    std::function<void(Animator&)> onGo;
    const char* state;  // where it is two frames after the event
  };
  const std::vector<Case> cases = {
      {"play", [](Animator& a) { a.Play("C"); }, "C"},
      {"cross-fade", [](Animator& a) { a.CrossFade("C", 0.0f); }, "C"},
      {"new controller", [&](Animator& a) { a.SetController(other); }, "X"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh world for each case, so no state or pending trigger carries over; only the
    // controllers are shared.
    World world;
    SceneObject& model = world.CreateObject("Model");
    auto& relay = model.AddBehaviour<GoRelay>();
    auto& animator = model.AddBehaviour<Animator>();
    animator.SetController(c);
    relay.onGo = [&] { k.onGo(animator); };
    world.Frame(kFrame);
    animator.SetTrigger("t");
    // The first frame takes the trigger, ends the one-frame fade and fires Go at time 0; the other
    // two let a wrongly resumed transition overwrite what the handler chose.
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    EXPECT_TRUE(animator.IsInState(k.state)) << animator.currentStateName();
  }
}

}  // namespace
