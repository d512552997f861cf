#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/World.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/content/audio/AudioContent.h"

using namespace engine;
using namespace game;

namespace {

// The game's own mix, pulled by the test one game frame at a time: the same samples on any
// machine, however loaded, and no sound device or file involved.
TEST(AudioMixerRenderTest, GameMixIsAudibleAndNeverClips) {
  constexpr int kFrames = 70 + 9 * 26;
  std::vector<int16_t> samples;
  World world;
  auto owned = MixerAudioBackend::Offline(44100, 2);
  MixerAudioBackend& backend = *owned;
  const int frequency = backend.frequency(), channels = backend.channels();
  const size_t perFrame = static_cast<size_t>(frequency / 60 * channels);
  world.GetSystem<AudioSystem>().SetBackend(std::move(owned));
  const AudioManagers managers = BuildAudioManagers(world);
  auto frame = [&] {
    world.Frame(1.0f / 60.0f);
    samples.resize(samples.size() + perFrame);
    backend.Render(samples.data() + samples.size() - perFrame, perFrame);
  };
  frame();

  // Run music at the default volume under a fight: each strike plays its sword hit, whoosh,
  // swish and shout at once (as the hero's combo does), then the enemy's death and its gold.
  managers.music->PlayRunMusic();
  for (int i = 0; i < 69; ++i) frame();
  ASSERT_TRUE(managers.music->audioBG[1]->isPlaying());
  SoundManager& sound = *managers.sound;
  for (int strike = 0; strike < 9; ++strike) {
    sound.PlaySword(strike % 3);
    sound.PlayWhoosh();
    sound.PlayPlayerSwish();
    sound.PlayPlayerAtk();
    if (strike % 3 == 2) {
      sound.PlayEnemyDie(strike % 4);
      sound.PlayCoin();
    }
    if (strike == 4) sound.PlayBossGolemEndAtk();
    for (int i = 0; i < 26; ++i) frame();  // about 0.43 s between strikes
  }
  world.GetSystem<AudioSystem>().SetBackend(nullptr);
  ASSERT_EQ(samples.size(), perFrame * kFrames);
  const double seconds = static_cast<double>(samples.size()) / (frequency * channels);

  double sum = 0.0;
  int peak = 0, railed = 0;
  for (int16_t v : samples) {
    sum += static_cast<double>(v) * v;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    railed += (v >= 32767 || v <= -32768) ? 1 : 0;
  }
  const double rmsDb = 10.0 * std::log10(sum / samples.size() / (32768.0 * 32768.0));
  EXPECT_GT(rmsDb, -40.0) << "silent";
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_EQ(railed, 0);
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("rms_db", std::to_string(rmsDb));
  RecordProperty("peak", std::to_string(peak));
  std::printf("mix: %.1f s, rms %.1f dBFS, peak %.1f dBFS\n", seconds, rmsDb,
              20.0 * std::log10(peak / 32768.0));
}

}  // namespace
