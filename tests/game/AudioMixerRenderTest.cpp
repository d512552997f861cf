#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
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

// Pulls `count` frames from a backend in uneven pieces, as a device would.
std::vector<int16_t> Pull(MixerAudioBackend& backend, size_t count) {
  std::vector<int16_t> out(count * static_cast<size_t>(backend.channels()));
  for (size_t at = 0, piece = 0; at < count; at += piece) {
    piece = std::min<size_t>(count - at, 700 + at % 613);
    backend.Render(out.data() + at * backend.channels(), piece * backend.channels());
  }
  return out;
}

// Music plays as a stream: never decoded whole, the very samples a whole decode gives, and a loop
// whose next sample after the end is the first one again.
TEST(AudioMixerRenderTest, MusicStreamsTheSamplesOfAWholeDecodeAcrossItsLoop) {
  const AudioClipPtr streamed = AudioClip::Load("audio/music_run_2.ogg");
  const AudioClipPtr whole = AudioClip::Load("audio/music_run_2.ogg");
  ASSERT_GT(streamed->length(), MixerAudioBackend::kStreamLongerThan);
  const std::vector<int16_t>& decoded = whole->samples();
  const AudioClipPtr reference =
      AudioClip::FromSamples("reference", decoded, whole->sampleRate(), whole->channels());

  AudioEvent start;
  start.loop = true;
  start.volume = 0.5f;
  const size_t count = streamed->frames() + 5000;
  std::vector<int16_t> heard[2];
  for (int i = 0; i < 2; ++i) {
    auto backend = MixerAudioBackend::Offline(streamed->sampleRate(), streamed->channels());
    ASSERT_NE(backend->Start(i == 0 ? streamed : reference, start), 0u);
    heard[i] = Pull(*backend, count);
  }
  EXPECT_FALSE(streamed->decoded()) << "the stream decoded the whole clip";
  ASSERT_EQ(heard[0].size(), heard[1].size());
  EXPECT_TRUE(heard[0] == heard[1]) << "the stream's samples differ from the whole decode's";
  const size_t loopAt = streamed->frames() * streamed->channels();
  for (size_t k = 0; k < 64; ++k) EXPECT_EQ(heard[0][loopAt + k], heard[0][k]) << k;
}

// On a device of another rate and channel count the stream is converted as it goes: a clip that
// does not loop lasts its length at the device's rate and then ends; one that loops goes on
// across its end without a click.
TEST(AudioMixerRenderTest, ConvertedMusicStreamEndsOnTimeAndLoopsWithoutAClick) {
  const AudioClipPtr clip = AudioClip::Load("audio/music_boss_4.ogg");
  ASSERT_NE(clip->sampleRate(), 44100);
  const double expected = clip->length() * 44100.0;
  for (const bool loop : {false, true}) {
    auto backend = MixerAudioBackend::Offline(44100, 2);
    AudioEvent start;
    start.loop = loop;
    const VoiceId voice = backend->Start(clip, start);
    ASSERT_NE(voice, 0u);
    const std::vector<int16_t> out = Pull(*backend, static_cast<size_t>(expected) + 8820);
    if (!loop) {
      // The end: the last sound, then silence.
      size_t last = out.size() / 2;
      while (last > 0 && out[2 * (last - 1)] == 0 && out[2 * last - 1] == 0) --last;
      EXPECT_NEAR(static_cast<double>(last), expected, 200.0);
      EXPECT_FALSE(backend->IsActive(voice));
      continue;
    }
    EXPECT_TRUE(backend->IsActive(voice));
    int widest = 0, acrossLoop = 0;
    const size_t loopFrame = static_cast<size_t>(expected);
    for (size_t f = 1; f < out.size() / 2; ++f) {
      const int step = std::abs(out[2 * f] - out[2 * (f - 1)]);
      if (f + 400 < loopFrame || f > loopFrame + 400) {
        widest = std::max(widest, step);
      } else {
        acrossLoop = std::max(acrossLoop, step);
      }
    }
    EXPECT_LE(acrossLoop, widest) << "a click where the loop goes round";
  }
}

// A clip at the device's rate plays from its own samples: a mono one in both channels, a stereo
// one channel for channel; another rate is still converted. Quiet enough for the limiter to
// leave every sample as it is.
TEST(AudioMixerRenderTest, ClipsAtTheDevicesRatePlayTheirOwnSamples) {
  std::vector<int16_t> ramp(600);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 20 - 6000);
  struct Case {
    const char* name;
    int rate;
    int channels;
    size_t frames;  // heard
  };
  for (const Case& c : {Case{"mono", 44100, 1, 600}, Case{"stereo", 44100, 2, 300},
                        Case{"mono at half the rate", 22050, 1, 1200}}) {
    SCOPED_TRACE(c.name);
    auto backend = MixerAudioBackend::Offline(44100, 2);
    const AudioClipPtr clip = AudioClip::FromSamples("ramp", ramp, c.rate, c.channels);
    backend->Prepare(clip);
    backend->WaitUntilPrepared();
    ASSERT_TRUE(backend->IsPrepared(clip));
    ASSERT_NE(backend->Start(clip, AudioEvent{}), 0u);
    const std::vector<int16_t> out = Pull(*backend, 1400);
    size_t sounding = 0;
    for (size_t f = 0; f < 1400; ++f) sounding += out[f * 2] != 0 || out[f * 2 + 1] != 0;
    EXPECT_NEAR(static_cast<double>(sounding), static_cast<double>(c.frames), 4.0);
    if (c.rate != 44100) continue;
    for (size_t f = 0; f < c.frames; ++f) {
      const int16_t left = ramp[c.channels == 1 ? f : f * 2];
      const int16_t right = ramp[c.channels == 1 ? f : f * 2 + 1];
      ASSERT_EQ(out[f * 2], left) << f;
      ASSERT_EQ(out[f * 2 + 1], right) << f;
    }
  }
}

// An effect converted ahead, off the frame, sounds as one converted at its first play.
TEST(AudioMixerRenderTest, AnEffectPreparedAheadSoundsTheSame) {
  std::vector<int16_t> heard[2];
  for (int i = 0; i < 2; ++i) {
    auto backend = MixerAudioBackend::Offline(44100, 2);
    const AudioClipPtr clip = AudioClip::Load("audio/boss_spawn.ogg");
    if (i == 1) {
      backend->Prepare(clip);
      backend->WaitUntilPrepared();
      ASSERT_TRUE(backend->IsPrepared(clip));
    }
    ASSERT_NE(backend->Start(clip, AudioEvent{}), 0u);
    heard[i] = Pull(*backend, 44100);
  }
  EXPECT_TRUE(heard[0] == heard[1]);
}

}  // namespace
