/*
 * Checks which clip SoundManager plays, on which source and how loudly, by reading the events that
 * a recording backend keeps instead of listening to output. The fixture installs a settings store,
 * builds a manager with two sources, and names each clip after its field, or after its list and
 * index, so a test can tell from the name what was picked. Most tests step a frame first so that
 * the manager has started, then call it and look at Last() or PlayCount(). Time moves in frames of
 * 1/60 s, which the gold sequence depends on.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"
#include "game/shell/KeySave.h"

using namespace engine;
using game::KeySave;
using game::SoundManager;

namespace {

constexpr float kStep = 1.0f / 60.0f;

AudioClipPtr Clip(const std::string& name) {
  return AudioClip::FromSamples(name, std::vector<int16_t>(100, 500), 1000);  // 0.1 s
}

std::vector<AudioClipPtr> Clips(const std::string& prefix, int count) {
  std::vector<AudioClipPtr> clips;
  for (int i = 0; i < count; ++i) clips.push_back(Clip(prefix + std::to_string(i)));
  return clips;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    SettingsStore::Install(&store);
    // A fixed seed makes the random picks the same on every run.
    Random::Seed(3);
    // The scope stays open to the end of the constructor, so the manager's sources and clips are
    // all assigned inside it.
    World::BuildScope scope(world);
    SceneObject& object = world.CreateObject("SoundManager");
    sound = &object.AddBehaviour<SoundManager>();
    sound->audioFX = &world.CreateObject("SoundFX", &object).AddBehaviour<AudioSource>();
    sound->audioFX1 = &world.CreateObject("SoundBoss", &object).AddBehaviour<AudioSource>();
    // Each entry pairs the address of a clip field with that field's own name, so a call that
    // plays the wrong field shows up as a wrong name.
    for (auto [field, name] : std::initializer_list<std::pair<AudioClipPtr*, const char*>>{
             {&sound->clickIn, "clickIn"},
             {&sound->clickOut, "clickOut"},
             {&sound->doneUpgrade, "doneUpgrade"},
             {&sound->win, "win"},
             {&sound->lose, "lose"},
             {&sound->checkPoint, "checkPoint"},
             {&sound->coin, "coin"},
             {&sound->playerHyperJump, "playerHyperJump"},
             {&sound->whoosh, "whoosh"},
             {&sound->slide, "slide"},
             {&sound->playerHitObstacle, "playerHitObstacle"},
             {&sound->playerJumped, "playerJumped"},
             {&sound->playerdie, "playerdie"},
             {&sound->bossGolemSpawn, "bossGolemSpawn"},
             {&sound->bossGolemAtk1, "bossGolemAtk1"},
             {&sound->bossGolemEndAtk, "bossGolemEndAtk"},
             {&sound->bossGolemAtk2, "bossGolemAtk2"},
             {&sound->bossGolemEndDie, "bossGolemEndDie"},
             {&sound->bossGolemDie, "bossGolemDie"},
             {&sound->boss3EndAtk, "boss3EndAtk"}}) {
      *field = Clip(name);
    }
    // The list sizes matter to the tests: the gold sequence stops at index 3, sword index 3 is the
    // first one out of range, and the swish, atk, hit and jump lists hold more clips than the
    // random picks may use.
    sound->gold = Clips("gold", 4);
    sound->sword = Clips("sword", 3);
    sound->swish = Clips("swish", 12);
    sound->playerAtk = Clips("atk", 5);
    sound->playerHit = Clips("hit", 5);
    sound->playerJump = Clips("jump", 3);
    sound->enemyDie = Clips("enemyDie", 4);
  }
  ~SoundManagerTest() override { SettingsStore::Install(nullptr); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  // Needs at least one recorded play, since back() on an empty list is undefined.
  AudioEvent Last() { return world.GetSystem<AudioSystem>().recorder()->Plays().back(); }
  size_t PlayCount() { return world.GetSystem<AudioSystem>().recorder()->Plays().size(); }

  // Declared before the world and so destroyed after it, which keeps the store alive while the
  // manager and its sources are torn down.
  SettingsStore store;
  World world;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, RegistersOnceAndReadsTheVolume) {
  Step();
  EXPECT_EQ(SoundManager::instance.get(), sound);
  EXPECT_FLOAT_EQ(sound->audioFX->volume(), 1.0f);
  EXPECT_FLOAT_EQ(sound->audioFX1->volume(), 1.0f);

  world.CreateObject("Second").AddBehaviour<SoundManager>();
  Step();
  EXPECT_EQ(SoundManager::instance.get(), sound);

  store.SetFloat(KeySave::SoundVolume, 0.4f);
  // The test calls this itself after writing the store; the new volume has to reach both sources.
  sound->SetVolume();
  EXPECT_FLOAT_EQ(sound->audioFX->volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->audioFX1->volume(), 0.4f);
}

TEST_F(SoundManagerTest, EachOperationPlaysItsClipOnItsSource) {
  Step();
  struct Case {
    std::function<void(SoundManager&)> play;
    const char* clip;
    const char* source;
    float scale;
  };
  const std::vector<Case> cases = {
      {[](SoundManager& s) { s.PlayClickIn(); }, "clickIn", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayCustomAudio(Clip("custom")); }, "custom", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayClickOut(); }, "clickOut", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayDoneUpgrade(); }, "doneUpgrade", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayCheckPoint(); }, "checkPoint", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayWin(); }, "win", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayLose(); }, "lose", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayCoin(); }, "coin", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlaySword(2); }, "sword2", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayWhoosh(); }, "whoosh", "SoundFX", 0.35f},
      {[](SoundManager& s) { s.PlayPlayerHitObstacle(); }, "playerHitObstacle", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayPlayerJumped(); }, "playerJumped", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayJump(); }, "playerHyperJump", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlaySlide(); }, "slide", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayPlayerDie(); }, "playerdie", "SoundFX", 1.0f},
      {[](SoundManager& s) { s.PlayEnemyDie(3); }, "enemyDie3", "SoundFX", 0.3f},
      {[](SoundManager& s) { s.PlaySpawnBossGolem(); }, "bossGolemSpawn", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBossGolemAtk1(); }, "bossGolemAtk1", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBossGolemAtk2(); }, "bossGolemAtk2", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBossGolemEndAtk(); }, "bossGolemEndAtk", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBoss3EndAtk(); }, "boss3EndAtk", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBossGolemDie(); }, "bossGolemDie", "SoundBoss", 1.0f},
      {[](SoundManager& s) { s.PlayBossGolemEndDie(); }, "bossGolemEndDie", "SoundBoss", 1.0f},
  };
  // A volume other than 1 separates the two factors: whoosh must come out at 0.5 * 0.35 = 0.175
  // and enemyDie3 at 0.5 * 0.3 = 0.15.
  store.SetFloat(KeySave::SoundVolume, 0.5f);
  sound->SetVolume();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    const size_t before = PlayCount();
    c.play(*sound);
    ASSERT_EQ(PlayCount(), before + 1);
    const AudioEvent e = Last();
    EXPECT_EQ(e.clip, c.clip);
    EXPECT_EQ(e.source, c.source);
    EXPECT_TRUE(e.oneShot);
    EXPECT_FLOAT_EQ(e.volumeScale, c.scale);
    EXPECT_FLOAT_EQ(e.volume, 0.5f * c.scale);
  }
  // Overlapping: nothing above was cut off.
  EXPECT_GE(world.GetSystem<AudioSystem>().recorder()->ActiveVoices("SoundFX").size(), 16u);
}

TEST_F(SoundManagerTest, GoldStepsUpAndRestartsAfterAPause) {
  Step();
  std::vector<std::string> played;
  const auto pick = [&] {
    sound->PlayGold();
    played.push_back(Last().clip);
  };
  for (int i = 0; i < 5; ++i) {
    pick();
    Step(30);  // 0.5 s
  }
  // The index climbs with each pick-up and stays on the last of the four clips, so the fifth
  // pick-up repeats gold3.
  EXPECT_EQ(played, (std::vector<std::string>{"gold0", "gold1", "gold2", "gold3", "gold3"}));

  played.clear();
  // The loop already stepped 30 frames after its last pick-up, and 30 + 72 = 102 frames make 1.7
  // s, enough to start again at gold0. The 99 frames further down are too few, so gold1 follows.
  Step(72);  // 1.7 s after the last pick-up in all
  pick();
  Step(99);  // 1.65 s: still in the sequence
  pick();
  EXPECT_EQ(played, (std::vector<std::string>{"gold0", "gold1"}));

  // Brackets the limit within one frame: after 101 frames the index is still 2, after 102 it
  // returns to 0. The reset itself must not play anything, which the unchanged count confirms.
  Step(101);
  sound->CheckResetSoundGold();  // 1.68 s: too early
  EXPECT_EQ(sound->goldNumSound, 2);
  Step(1);
  const size_t before = PlayCount();
  sound->CheckResetSoundGold();
  EXPECT_EQ(sound->goldNumSound, 0);
  EXPECT_EQ(PlayCount(), before);
}

TEST_F(SoundManagerTest, RandomSetsNeverReachPastTheirCount) {
  Step();
  struct Case {
    std::function<void(SoundManager&)> play;
    std::set<std::string> allowed;
  };
  // Each allowed set is smaller than its list: 10 of 12 swish clips, 4 of 5 atk and hit clips, 2
  // of 3 jump clips.
  const std::vector<Case> cases = {
      {[](SoundManager& s) { s.PlayPlayerSwish(); },
       {"swish0", "swish1", "swish2", "swish3", "swish4", "swish5", "swish6", "swish7", "swish8",
        "swish9"}},
      {[](SoundManager& s) { s.PlayPlayerAtk(); }, {"atk0", "atk1", "atk2", "atk3"}},
      {[](SoundManager& s) { s.PlayPlayerHit(); }, {"hit0", "hit1", "hit2", "hit3"}},
      {[](SoundManager& s) { s.PlayPlayerJump(); }, {"jump0", "jump1"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      c.play(*sound);
      seen.insert(Last().clip);
    }
    // Equality checks both directions: no clip beyond the range was picked, and none inside it was
    // left out. With 200 draws from at most ten clips, an even pick practically never misses one.
    EXPECT_EQ(seen, c.allowed);
  }
}

TEST_F(SoundManagerTest, OutOfRangeIndicesAndMissingSourcesStaySilent) {
  Step();
  // Three sword clips make 0 to 2 the valid range, so 3 is one past the end. The negative index
  // and the emptied gold list must also be ignored rather than read out of bounds.
  sound->PlaySword(3);
  sound->PlayEnemyDie(-1);
  sound->gold.clear();
  sound->PlayGold();
  EXPECT_EQ(PlayCount(), 0u);
  // After the next frame the boss source is gone, while audioFX remains. The boss call must stay
  // silent and SetVolume() must get by with one source.
  world.Destroy(&sound->audioFX1->gameObject());
  Step();
  sound->PlayBossGolemDie();
  sound->SetVolume();
  EXPECT_EQ(PlayCount(), 0u);
}

}  // namespace
