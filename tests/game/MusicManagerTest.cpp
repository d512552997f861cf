/*
 * Steps a small world by hand at 60 frames a second and checks when MusicManager starts, fades and
 * stops its two sources. The fixture builds one manager with a menu source and a run source and
 * fills its clip lists. A timing test notes Time::unscaledTime, calls the manager, steps until a
 * source changes state and compares the time passed. Volumes and play states are read from the
 * sources, while the recording backend gives the clip, loop flag and real time of a start. Fades
 * and delays run across frames, so they move on only while the test keeps stepping.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/MusicManager.h"
#include "game/shell/KeySave.h"

using namespace engine;
using game::KeySave;
using game::MusicManager;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Tolerance for times: a change is seen only at a frame's end, so it may look up to 1/60 s late,
// plus a little for rounding.
constexpr double kFrame = 1.0 / 60.0 + 1e-4;

// Long, tiny clips: a minute at 1 kHz.
AudioClipPtr Track(const std::string& name) {
  // 60000 samples at 1000 a second last 60 s, longer than any wait here, so a source that has gone
  // quiet was stopped and did not just run out.
  return AudioClip::FromSamples(name, std::vector<int16_t>(60000, 500), 1000);
}

std::vector<AudioClipPtr> Tracks(const std::string& prefix, int count) {
  std::vector<AudioClipPtr> clips;
  for (int i = 1; i <= count; ++i) clips.push_back(Track(prefix + std::to_string(i)));
  return clips;
}

// Fixture with one manager wired up in code; its clips are told apart by name, such as "run3".
class MusicManagerTest : public ::testing::Test {
 protected:
  MusicManagerTest() {
    // Installed before the manager exists, so the volume it reads comes from this store. With no
    // key saved the tests expect 0.6.
    SettingsStore::Install(&store);
    // A fixed seed makes the random track picks the same on each run.
    Random::Seed(7);
    World::BuildScope scope(world);
    SceneObject& object = world.CreateObject("MusicManager");
    music = &object.AddBehaviour<MusicManager>();
    menu = &world.CreateObject("MusicMenu", &object).AddBehaviour<AudioSource>();
    play = &world.CreateObject("MusicPlay", &object).AddBehaviour<AudioSource>();
    music->audioBG = {menu, play};
    music->clipsBG = Track("menu");
    // Six tracks are two more than the manager picks from, so OnlyTheFirstFourTracksArePicked can
    // show that numbers 5 and 6 stay out.
    music->clipsRun = Tracks("run", 6);
    music->clipsBoss = Tracks("boss", 6);
  }
  // Clears the global store pointer first: this body runs before the members are destroyed, and
  // the world goes before the store because it is declared after it.
  ~MusicManagerTest() override { SettingsStore::Install(nullptr); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  // Steps until `done` holds; returns the real time that took.
  template <class Pred>
  double StepUntil(Pred done, int limit = 600) {
    // The condition is tested before the first step, so one that already holds gives 0. After 600
    // frames, 10 s, it gives up without failing by itself; the caller's check of the time or state
    // then fails.
    const double start = Time::unscaledTime;
    for (int i = 0; i < limit && !done(); ++i) Step();
    return Time::unscaledTime - start;
  }
  RecordingAudioBackend& recorder() { return *world.GetSystem<AudioSystem>().recorder(); }
  // Menu theme playing at full volume.
  void StartOnMenu() {
    Step();
    music->PlayMainMusic(0.0f);
    Step(120);
    ASSERT_TRUE(menu->isPlaying());
    ASSERT_NEAR(menu->volume(), 0.6f, 0.02f);  // the last fade step may pass it slightly
  }

  SettingsStore store;
  World world;
  MusicManager* music = nullptr;
  AudioSource* menu = nullptr;
  AudioSource* play = nullptr;
};

TEST_F(MusicManagerTest, RegistersOnceAndReadsTheVolume) {
  Step();
  EXPECT_EQ(MusicManager::instance.get(), music);
  EXPECT_FLOAT_EQ(music->currentVolume, 0.6f);
  EXPECT_FLOAT_EQ(menu->volume(), 0.6f);
  EXPECT_FLOAT_EQ(play->volume(), 0.6f);

  // A second manager neither takes over the instance nor gets destroyed.
  MusicManager& second = world.CreateObject("Second").AddBehaviour<MusicManager>();
  Step();
  EXPECT_EQ(MusicManager::instance.get(), music);
  EXPECT_FALSE(second.isDestroying());

  // The slider writes the key, then both sources follow, also the silent one.
  store.SetFloat(KeySave::MusicVolume, 0.25f);
  music->SetVolume();
  EXPECT_FLOAT_EQ(menu->volume(), 0.25f);
  EXPECT_FLOAT_EQ(play->volume(), 0.25f);

  world.Destroy(&music->gameObject());
  Step();
  EXPECT_FALSE(MusicManager::instance);
}

TEST_F(MusicManagerTest, MainMusicStartsAfterItsDelayAndFadesIn) {
  Step();
  const double calledAt = Time::unscaledTime;
  music->PlayMainMusic(0.3f);
  EXPECT_EQ(menu->clip->name(), "menu");
  EXPECT_TRUE(menu->loop);
  const double started = StepUntil([&] { return menu->isPlaying(); });
  EXPECT_NEAR(started, 0.3, kFrame);
  StepUntil([&] { return menu->volume() >= 0.6f - 1e-4f; });
  // Full volume comes 0.9 s after the call, which is 0.6 s after the sound started at 0.3 s.
  EXPECT_NEAR(Time::unscaledTime - calledAt, 0.9, kFrame);
  Step(60);
  EXPECT_NEAR(menu->volume(), 0.6f, 0.02f);
}

TEST_F(MusicManagerTest, RunMusicCrossFadesFromTheMenu) {
  StartOnMenu();
  const double calledAt = Time::unscaledTime;
  music->PlayRunMusic();
  Step(9);  // 0.15 s: the menu half way down
  EXPECT_NEAR(menu->volume(), 0.3f, 0.02f);
  StepUntil([&] { return !menu->isPlaying(); });
  EXPECT_NEAR(Time::unscaledTime - calledAt, 0.3, kFrame);
  // 0.45 s is half of the 0.9 s rise, so the volume is half of 0.6. The source starts at 1.0 s,
  // after the rise has ended, so it is at full volume from its first sample.
  Step(9);  // 0.45 s: the run music half way up, still waiting to start
  EXPECT_NEAR(play->volume(), 0.3f, 0.02f);
  EXPECT_FALSE(play->isPlaying());
  StepUntil([&] { return play->volume() >= 0.6f - 1e-4f; });
  EXPECT_NEAR(Time::unscaledTime - calledAt, 0.9, kFrame);
  StepUntil([&] { return play->isPlaying(); });
  EXPECT_NEAR(Time::unscaledTime - calledAt, 1.0, kFrame);

  const auto plays = recorder().Plays("MusicPlay");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0].realTime - calledAt, 1.0, kFrame);
  EXPECT_TRUE(plays[0].loop);
  // The track is a random pick, so only the "run" part of its name is certain.
  EXPECT_EQ(plays[0].clip.substr(0, 3), "run");
}

// A tap right after the before-play screen opens: the run source's fade-out from the menu call is
// still running when the run track is asked for, and must not stop that track.
TEST_F(MusicManagerTest, RunMusicAskedDuringTheMenuFadeStillPlays) {
  StartOnMenu();
  music->PlayRunMusic();
  Step(90);
  ASSERT_TRUE(play->isPlaying());
  music->PlayMainMusic(0.3f);  // back on the before-play screen: run source fading out
  Step(6);
  music->PlayRunMusic();  // the next tap, 0.1 s later
  Step(90);
  EXPECT_TRUE(play->isPlaying());
  EXPECT_NEAR(play->volume(), 0.6f, 0.02f);
  // One start for each PlayRunMusic call: the second call started the source again.
  EXPECT_EQ(recorder().Plays("MusicPlay").size(), 2u);
}

// The boss track waits 0.5 s of real time, then starts 0.3 s later, whatever the time scale.
TEST_F(MusicManagerTest, BossMusicFollowsRealTime) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    music->PlayRunMusic();
    Step(90);
    ASSERT_TRUE(play->isPlaying());
    // Drops the run track's start, so the single play counted below is the boss track's.
    recorder().Clear();
    Time::timeScale = scale;
    const double calledAt = Time::unscaledTime;
    music->PlayBossMusic(1);
    StepUntil([&] { return !play->isPlaying(); });
    // This fade-out does follow the time scale: 0.24 s at scale 1 and 0.48 s at 0.5. Both end
    // before the 0.5 s wait for the boss track.
    EXPECT_NEAR(Time::unscaledTime - calledAt, 0.24 / scale, 2 * kFrame);
    StepUntil([&] { return play->isScheduled(); });
    EXPECT_NEAR(Time::unscaledTime - calledAt, 0.5, kFrame);
    EXPECT_EQ(play->clip->name().substr(0, 4), "boss");
    StepUntil([&] { return play->isPlaying(); });
    const auto plays = recorder().Plays("MusicPlay");
    ASSERT_EQ(plays.size(), 1u);
    // 0.5 s of waiting plus 0.3 s until the scheduled start. Two frames of slack, since both parts
    // can end late by a frame.
    EXPECT_NEAR(plays[0].realTime - calledAt, 0.8, 2 * kFrame);
    Time::timeScale = 1.0f;
    Step(240);
    EXPECT_NEAR(play->volume(), 0.6f, 0.02f);
  }
}

TEST_F(MusicManagerTest, OnlyTheFirstFourTracksArePicked) {
  Step();
  std::set<std::string> run, boss;
  for (int i = 0; i < 60; ++i) {
    music->PlayRunMusic();
    // PlayRunMusic sets the clip at once, so it can be read without a step.
    run.insert(play->clip->name());
    music->PlayBossMusic(0);
    // The boss clip is set only after 0.5 s; 31 frames are about 0.517 s, just past it.
    Step(31);
    boss.insert(play->clip->name());
  }
  EXPECT_EQ(run, (std::set<std::string>{"run1", "run2", "run3", "run4"}));
  EXPECT_EQ(boss, (std::set<std::string>{"boss1", "boss2", "boss3", "boss4"}));
}

TEST_F(MusicManagerTest, StopPauseAndResumeHelpers) {
  StartOnMenu();
  // The manager has not started the run source here, so the test plays a clip on it by hand. The
  // BGMusic calls must then reach both sources, and the BGMainMusic calls the menu source alone.
  play->clip = Track("other");
  play->Play();
  music->PauseBGMusic();
  EXPECT_TRUE(menu->isPaused());
  EXPECT_TRUE(play->isPaused());
  music->UnPauseBGMusic();
  EXPECT_TRUE(menu->isPlaying());
  EXPECT_TRUE(play->isPlaying());
  music->PauseBGMainMusic();
  EXPECT_TRUE(menu->isPaused());
  EXPECT_TRUE(play->isPlaying());
  music->UnPauseBGMainMusic();
  music->StopBGMainMusic();
  EXPECT_FALSE(menu->isPlaying());
  EXPECT_TRUE(play->isPlaying());
  music->StopBGMusic();
  EXPECT_FALSE(play->isPlaying());
}

TEST_F(MusicManagerTest, FadesDieWithTheManager) {
  StartOnMenu();
  music->PlayRunMusic();
  // Counted first so that the zero below means something: the cross-fade must have routines
  // running when the manager is destroyed.
  const size_t routines = world.routineCount();
  EXPECT_GE(routines, 2u);
  world.Destroy(&music->gameObject());
  Step();
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
