/*
 * Checks the game's real audio clips by measuring their decoded samples. The fixture builds the
 * game's audio managers in a test world while capturing the log, so a clip that fails to load
 * shows up as a logged error. Small helpers turn a clip into a peak, a loudness and a measure of
 * its loop point, and the tests hold effects and music loops to limits on those. Other tests cover
 * when decoding happens and whether a second set of managers shares the clips already loaded.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/content/audio/AudioContent.h"

using namespace engine;
using namespace game;

namespace {

// The result is a fraction of full scale: a sample of -32768 gives exactly 1.0, which fits because
// the absolute value is taken as an int. A clip with no samples gives 0.
float Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.0f;
}

// Ten times the logarithm of the mean square equals twenty times that of the RMS. A clip whose
// samples all sit at 16384 or -16384 has a mean square of 0.25 of full scale, about -6 dB. The
// clip must not be empty, since the sum is divided by the sample count.
float RmsDb(const AudioClip& clip) {
  double sum = 0.0;
  for (int16_t s : clip.samples()) sum += static_cast<double>(s) * s;
  return 10.0f *
         std::log10(static_cast<float>(sum / clip.samples().size()) / (32768.0f * 32768.0f));
}

// The wrap from the last sample to the first, against the clip's own 99.9th percentile step.
float SeamRatio(const AudioClip& clip) {
  const auto& s = clip.samples();
  std::vector<int> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // With 100000 steps this is index 99900. nth_element puts the value that belongs there in place
  // without sorting the rest. The clip needs at least two samples, or there is no step to pick.
  const size_t at = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + at, steps.end());
  // The floor of 1 avoids dividing by zero when nearly all steps are flat.
  return static_cast<float>(std::abs(s.back() - s.front())) / std::max(steps[at], 1);
}

class AudioContentTest : public ::testing::Test {
 protected:
  // Declared before the managers so that the capture is already listening while they load their
  // clips, and the world exists before they are built in it.
  LogCapture log;
  World world;
  AudioManagers managers = BuildAudioManagers(world);
};

TEST_F(AudioContentTest, EveryClipWasGeneratedAndLoads) {
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);
  const SoundManager& s = *managers.sound;
  const std::vector<std::pair<const std::vector<AudioClipPtr>*, size_t>> sets = {
      {&s.gold, 5},      {&s.sword, 3},      {&s.swish, 10},   {&s.playerAtk, 4},
      {&s.playerHit, 4}, {&s.playerJump, 2}, {&s.enemyDie, 4},
  };
  for (const auto& [clips, least] : sets) {
    // These are minimum counts, so more variations of a sound can be added without touching the
    // test.
    ASSERT_GE(clips->size(), least);
    for (const AudioClipPtr& c : *clips) EXPECT_FALSE(c->empty()) << c->name();
  }
  for (const AudioClipPtr& c : {s.clickIn,
                                s.clickOut,
                                s.doneUpgrade,
                                s.win,
                                s.lose,
                                s.checkPoint,
                                s.coin,
                                s.playerHyperJump,
                                s.whoosh,
                                s.slide,
                                s.playerHitObstacle,
                                s.playerJumped,
                                s.playerdie,
                                s.bossGolemSpawn,
                                s.bossGolemAtk1,
                                s.bossGolemEndAtk,
                                s.bossGolemAtk2,
                                s.bossGolemEndDie,
                                s.bossGolemDie,
                                s.boss3EndAtk}) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->empty()) << c->name();
    // 0.95 of full scale is about -0.45 dBFS, which leaves a little headroom.
    EXPECT_LT(Peak(*c), 0.95f) << c->name();
    // Effects start and end at rest, so they never click. The codec rings a little before a
    // sharp onset: up to about -38 dBFS on the first sample, far below a click.
    EXPECT_LT(std::abs(c->samples().front()), 500) << c->name();
    EXPECT_LT(std::abs(c->samples().back()), 500) << c->name();
  }
}

TEST_F(AudioContentTest, ClipsKnowTheirLengthButDecodeOnlyWhenPlayed) {
  const AudioClip& menu = *managers.music->clipsBG;
  // This has to come before samples(), which brings on the decode. Only length() is asked for in
  // between.
  EXPECT_FALSE(menu.decoded()) << "a run that plays no sound never decodes";
  EXPECT_GE(menu.length(), 20.0f);
  EXPECT_EQ(menu.samples().size(), menu.frames() * menu.channels());
  EXPECT_TRUE(menu.decoded());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the length read from the file was the decoded one";
}

// A replay builds its managers beside the game's: they take the clips the game's still hold
// rather than reading every file again in that frame.
TEST_F(AudioContentTest, ManagersBuiltBesideTheGamesShareTheirClips) {
  auto aside = std::make_unique<World>(World::Aside{});
  {
    World::Scope scope(*aside);
    const AudioManagers again = BuildAudioManagers(*aside);
    // Equality of the pointers means the very same clip object, not merely equal sound.
    EXPECT_EQ(again.music->clipsBG, managers.music->clipsBG);
    EXPECT_EQ(again.music->clipsBoss, managers.music->clipsBoss);
    EXPECT_EQ(again.sound->gold, managers.sound->gold);
    EXPECT_EQ(again.sound->bossGolemDie, managers.sound->bossGolemDie);
  }
  // The inner block has ended, so neither the second managers nor the scope outlives the world
  // they refer to. The clips must survive it, as the game's managers still hold them.
  World::DestroyAside(std::move(aside));
  EXPECT_FALSE(managers.music->clipsBG->empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioContentTest, MusicLoopsAreSeamlessMatchedAndUnclipped) {
  const MusicManager& m = *managers.music;
  // The iterator ranges below take exactly four clips from each list, so shorter lists must stop
  // the test here.
  ASSERT_GE(m.clipsRun.size(), 4u);
  ASSERT_GE(m.clipsBoss.size(), 4u);
  std::vector<AudioClipPtr> loops = {m.clipsBG};
  loops.insert(loops.end(), m.clipsRun.begin(), m.clipsRun.begin() + 4);
  loops.insert(loops.end(), m.clipsBoss.begin(), m.clipsBoss.begin() + 4);
  // The starting values lie at opposite ends of the scale, so the first loop measured replaces
  // both, provided it lies between -100 and 0 dB.
  float quietest = 0.0f, loudest = -100.0f;
  for (const AudioClipPtr& c : loops) {
    ASSERT_FALSE(c->empty()) << c->name();
    EXPECT_GE(c->length(), 20.0f) << c->name();
    EXPECT_LE(c->length(), 40.0f) << c->name();
    EXPECT_LT(Peak(*c), 0.95f) << c->name();
    // Below 1, the jump from the end back to the start is smaller than the large steps the music
    // makes anyway, so it does not stand out.
    EXPECT_LT(SeamRatio(*c), 1.0f) << c->name();
    quietest = std::min(quietest, RmsDb(*c));
    loudest = std::max(loudest, RmsDb(*c));
  }
  // 3 dB is a factor of about 1.4 in amplitude between the quietest and the loudest loop.
  EXPECT_LT(loudest - quietest, 3.0f);
}

}  // namespace
