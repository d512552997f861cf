/*
 * Plays touches, keys and frames through a UI canvas to check the touch area, the pressed look of
 * buttons and the entrance tweens of panels. The common base records the CanControl and Attack
 * events in the order they are posted, and the fixtures derived from it set up the widget under
 * test. Input is followed by a Step before its result is read. Some tests slow or stop the global
 * time scale, so the base destructor sets it back to 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/UiTestFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/ui/TouchPad.h"
#include "game/audio/SoundManager.h"
#include "game/content/ui/WidgetContent.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/TweenControl.h"
#include "game/ui/UIButtonCustom.h"

namespace game {
namespace {

using engine::Key;
using engine::World;
using Posted = std::vector<EventID>;

class UiBehavioursTest : public engine::testing::UiFixture {
 protected:
  ~UiBehavioursTest() override { engine::Time::timeScale = 1.0f; }

  // Records CanControl and Attack as the hero would hear them.
  void Listen() {
    // The id is captured by value: the callback isn't told which event it hears, and the loop
    // variable is gone by then.
    for (EventID id : {EventID::CanControl, EventID::Attack}) {
      EventDispatcher::Instance()->RegisterListener(
          id,
          EventCallback([this, id](engine::Behaviour*, const std::any&) { posted.push_back(id); }));
    }
  }

  // Rounds to the nearest frame, so a small float error can't lose one: 0.15 s gives 9 frames and
  // 0.25 s gives 15.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Posted posted;
};

// ---------------------------------------------------------------- touch area

class TouchAreaTest : public UiBehavioursTest {
 protected:
  TouchAreaTest() : pad(BuildTouchArea(*canvasObject)) {
    Listen();
    Step();
  }

  // The pad's horizontal axis summed over the frames of a gesture.
  float swept = 0.0f;
  // The axis is read after every frame, because a frame left out would be missing from the sum.
  void StepReading(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      swept += ui().GetAxis("Horizontal");
    }
  }

  engine::TouchPad& pad;
};

TEST_F(TouchAreaTest, TapAttacksAndUnlocks) {
  Tap(At({100, -300}));
  // The order counts: control is unlocked before the attack is posted.
  EXPECT_EQ(posted, (Posted{EventID::CanControl, EventID::Attack}));
}

TEST_F(TouchAreaTest, DragFeedsThePadAndUnlocksWithoutAttacking) {
  const glm::vec2 from = At({-300, 0});
  Down(from);
  StepReading();
  // Six moves of 100 make up the 600 expected below. The finger lifts where the last move ended,
  // so the release adds nothing.
  for (int i = 1; i <= 6; ++i) {
    Move(from + glm::vec2(100.0f * i, 0.0f));
    StepReading();
  }
  EXPECT_TRUE(posted.empty()) << "nothing before the finger lifts";
  Up(from + glm::vec2(600.0f, 0.0f));
  StepReading();
  EXPECT_EQ(posted, (Posted{EventID::CanControl}));
  EXPECT_FLOAT_EQ(swept, 600.0f) << "the touch pad saw the same swipe";
}

TEST_F(TouchAreaTest, SmallWobbleUnderTheDragThresholdStillAttacks) {
  const glm::vec2 at = At({0, 0});
  Down(at);
  Step();
  Move(at + glm::vec2(ui().dragThreshold * 0.5f, 0.0f));
  Step();
  Up(at + glm::vec2(ui().dragThreshold * 0.5f, 0.0f));
  Step();
  EXPECT_EQ(posted, (Posted{EventID::CanControl, EventID::Attack}));
}

TEST_F(TouchAreaTest, KeyboardSwipesUnlockAndSpaceAttacks) {
  for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::D, Key::W, Key::S}) {
    posted.clear();
    input().PushKey(key, true);
    Step();
    input().PushKey(key, false);
    // The extra frame after the release would reveal a second, late event.
    Step(2);
    EXPECT_EQ(posted, (Posted{EventID::CanControl})) << static_cast<int>(key);
  }
  posted.clear();
  input().PushKey(Key::Space, true);
  Step();
  // Space is still held here, so the attack comes with the press and doesn't wait for the release.
  EXPECT_EQ(posted, (Posted{EventID::CanControl, EventID::Attack}));
}

TEST_F(TouchAreaTest, ButtonsOverTheAreaTakeTheirOwnTaps) {
  int clicks = 0;
  engine::Button& pause = BuildGameButton(*canvasObject, "BtnPause", "II", {150, 150});
  pause.onClick.AddListener([&] { ++clicks; });
  Step();
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(posted.empty());
  // This point is well clear of the 150-unit button, so the tap reaches the area beneath.
  Tap(At({0, 500}));
  EXPECT_EQ(posted, (Posted{EventID::CanControl, EventID::Attack}));
}

// ---------------------------------------------------------------- button press look

class ButtonPressTest : public UiBehavioursTest {
 protected:
  // A button at (0, 200) with the given resting scale, built the way templates build them.
  engine::Button& MakeButton(glm::vec3 scale) {
    World::BuildScope scope(world);
    engine::Button& button = BuildGameButton(*canvasObject, "Btn", "PLAY");
    button.transform().SetLocalPosition({0.0f, 200.0f, 0.0f});
    button.transform().SetLocalScale(scale);
    return button;
  }
  glm::vec2 ButtonPoint() { return At({0, 200}); }
};

TEST_F(ButtonPressTest, PressShrinksAndSinksReleaseRestores) {
  struct Case {
    glm::vec3 created;
    // The resting scale comes from x alone and is used on every axis: (1.2, 0.8, 1) rests at 1.2.
    // A scale of 0 can't be a resting one, so 1 takes its place.
    float rest;
  };
  // A button made at scale 0 is one an entrance pops in; it is tapped once grown.
  for (const Case& c : {Case{{1.0f, 1.0f, 1.0f}, 1.0f}, Case{{1.2f, 0.8f, 1.0f}, 1.2f},
                        Case{{0.0f, 0.0f, 0.0f}, 1.0f}}) {
    engine::Button& button = MakeButton(c.created);
    auto& press = *button.GetBehaviour<UIButtonCustom>();
    Step();
    EXPECT_FLOAT_EQ(press.localSacleXOrinignal, c.rest);
    engine::Transform& t = button.transform();
    if (c.created.x == 0.0f) t.SetLocalScale(glm::vec3(1.0f));

    Down(ButtonPoint());
    Step();
    EXPECT_TRUE(press.bDown);
    // A press takes 0.05 off the resting scale and 5 off the height, so 1.2 becomes 1.15 and y
    // goes from 200 to 195.
    EXPECT_EQ(t.localScale(), glm::vec3(c.rest - 0.05f)) << c.created.x;
    EXPECT_FLOAT_EQ(t.localPosition().y, 195.0f);

    Up(ButtonPoint());
    Step();
    EXPECT_FALSE(press.bDown);
    EXPECT_EQ(t.localScale(), glm::vec3(c.rest));
    EXPECT_FLOAT_EQ(t.localPosition().y, 200.0f);
    // The next case puts its button in the same place, so this one must be gone before it is
    // touched.
    engine::Destroy(&button.gameObject());
    Step();
  }
}

TEST_F(ButtonPressTest, SecondFingerIsIgnoredAndNeverLiftsTheButtonTooHigh) {
  engine::Button& button = MakeButton(glm::vec3(1.0f));
  Step();
  Down(ButtonPoint(), 1);
  Step();
  // Had the second finger counted, the button would sink to 190 and shrink to 0.9, and a release
  // counted twice without it would raise the button to 205.
  Down(ButtonPoint(), 2);
  Step();
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 195.0f);
  EXPECT_EQ(button.transform().localScale(), glm::vec3(0.95f));
  Up(ButtonPoint(), 1);
  Step();
  Up(ButtonPoint(), 2);
  Step();
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 200.0f);
  EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(ButtonPressTest, SwitchedOffButtonsDoNotPress) {
  engine::Button& button = MakeButton(glm::vec3(1.0f));
  Step();
  // In the first round the button is enabled but not interactable, in the second it is the other
  // way round.
  for (bool interactable : {false, true}) {
    button.interactable = interactable;
    button.SetEnabled(!interactable);  // one of the two is off each round
    Down(ButtonPoint());
    Step();
    EXPECT_FALSE(button.GetBehaviour<UIButtonCustom>()->bDown);
    EXPECT_FLOAT_EQ(button.transform().localPosition().y, 200.0f);
    // A release whose press was refused must not raise the button by 5 to 205.
    Up(ButtonPoint());
    Step();
    EXPECT_FLOAT_EQ(button.transform().localPosition().y, 200.0f);
  }
}

TEST_F(ButtonPressTest, ClickPlaysTheClickOrTheButtonsOwnSoundAfterTheRestore) {
  engine::Button& button = MakeButton(glm::vec3(1.0f));
  // Starts at 0, so a click that never arrives fails the check as well. A scale of 0.95 would mean
  // the click ran before the button was restored.
  glm::vec3 scaleAtClick{0.0f};
  button.onClick.AddListener([&] { scaleAtClick = button.transform().localScale(); });
  Step();
  Tap(ButtonPoint());  // no sound manager: the click is silent and harmless
  EXPECT_EQ(scaleAtClick, glm::vec3(1.0f));

  SoundManager* sound = nullptr;
  {
    World::BuildScope scope(world);
    engine::SceneObject& object = world.CreateObject("SoundManager");
    sound = &object.AddBehaviour<SoundManager>();
    sound->audioFX = &world.CreateObject("SoundFX", &object).AddBehaviour<engine::AudioSource>();
    sound->clickIn =
        engine::AudioClip::FromSamples("clickIn", std::vector<int16_t>(100, 500), 1000);
  }
  Step();
  auto* recorder = world.GetSystem<engine::AudioSystem>().recorder();
  ASSERT_NE(recorder, nullptr);
  Tap(ButtonPoint());
  button.GetBehaviour<UIButtonCustom>()->customAudio =
      engine::AudioClip::FromSamples("chime", std::vector<int16_t>(100, 500), 1000);
  Tap(ButtonPoint());
  // The tap made before the sound manager existed left no entry, and the button's own sound
  // replaces the click, so two taps give exactly two names.
  std::vector<std::string> clips;
  for (const auto& e : recorder->Plays()) clips.push_back(e.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"clickIn", "chime"}));
  EXPECT_FALSE(button.GetBehaviour<UIButtonCustom>()->bDown);
}

// ---------------------------------------------------------------- entrances

class EntranceTest : public UiBehavioursTest {
 protected:
  // The panel gets its resting position and is hidden before a test adds an entrance, so the
  // entrance first runs when the test shows it.
  EntranceTest() {
    World::BuildScope scope(world);
    panel = &engine::CreateUiObject(*canvasObject, "Panel", {600, 600});
    panel->transform().SetLocalPosition(kRest);
    panel->SetActive(false);
  }
  static constexpr glm::vec3 kRest{0.0f, 100.0f, 0.0f};
  engine::SceneObject* panel = nullptr;
};

TEST_F(EntranceTest, SlideInEachTimeShown) {
  AddSlideIn(*panel, {-1200.0f, 100.0f, 0.0f}, 0.3f, engine::Ease::Linear);
  // The second round shows that hiding the panel makes the entrance ready to run again.
  for (int round = 0; round < 2; ++round) {
    panel->SetActive(true);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(-1200.0f, 100.0f, 0.0f)) << round;
    StepSeconds(0.15f);
    // Half of the 0.3 s has passed, so the linear slide from -1200 to 0 is at -600. It covers
    // about 67 units a frame, so the tolerance of 25 doesn't let it be a whole frame off.
    EXPECT_NEAR(panel->transform().localPosition().x, -600.0f, 25.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(panel->transform().localPosition(), kRest);
    panel->SetActive(false);
  }
}

TEST_F(EntranceTest, HiddenMidEntranceComesBackToRest) {
  AddSlideIn(*panel, {0.0f, -2000.0f, 0.0f}, 0.5f);
  panel->SetActive(true);
  StepSeconds(0.1f);
  // Only 0.1 s of the 0.5 s slide has run. Hiding must put the panel back at once, or the next
  // showing could end at a point halfway.
  panel->SetActive(false);
  EXPECT_EQ(panel->transform().localPosition(), kRest);
  panel->SetActive(true);
  StepSeconds(0.6f);
  EXPECT_EQ(panel->transform().localPosition(), kRest);
}

TEST_F(EntranceTest, PopWaitsInGameTimeThenGrowsInRealTime) {
  TweenControl& pop = AddPopIn(*panel, 0.2f, 0.3f, engine::Ease::Linear);
  pop.start = glm::vec3(0.5f);
  // This is the scale the panel must grow to, while start is where the growth begins.
  panel->transform().SetLocalScale(glm::vec3(1.1f));
  engine::Time::timeScale = 0.0f;
  for (int round = 0; round < 2; ++round) {
    panel->SetActive(true);
    // A second of real time passes, but no game time, so the 0.2 s delay doesn't run down. The
    // panel waits at scale 0, not at its start of 0.5.
    StepSeconds(1.0f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0.0f)) << "frozen game: stays hidden";
    engine::Time::timeScale = 1.0f;
    // The delay takes 0.2 s and leaves about 0.05 s of the 0.3 s growth, which puts the scale near
    // 0.6, between the bounds below.
    StepSeconds(0.25f);
    // The delay is over; slow the game right down: the growth keeps real time.
    engine::Time::timeScale = 0.01f;
    const float grown = panel->transform().localScale().x;
    EXPECT_GT(grown, 0.5f);
    EXPECT_LT(grown, 1.1f);
    // At this time scale only 0.003 s of game time pass, so the growth can finish only if it
    // follows real time.
    StepSeconds(0.3f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.1f));
    panel->SetActive(false);
    engine::Time::timeScale = 0.0f;
  }
}

TEST_F(EntranceTest, DoMoveGoesToEndOnlyForMoves) {
  // The slide starts at the resting position, so the entrance itself moves nothing and any
  // movement comes from _DoMove.
  TweenControl& slide = AddSlideIn(*panel, kRest, 0.2f);
  slide.end = {0.0f, 400.0f, 0.0f};
  panel->SetActive(true);
  slide._DoMove();
  StepSeconds(0.3f);
  EXPECT_EQ(panel->transform().localPosition(), slide.end);

  slide.type = TypeTween::scale;
  slide.end = {0.0f, -400.0f, 0.0f};
  slide._DoMove();
  StepSeconds(0.3f);
  // The panel stays at 400, where the first move left it: with the scale type, the new end is not
  // used as a position.
  EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0.0f, 400.0f, 0.0f));
}

}  // namespace
}  // namespace game
