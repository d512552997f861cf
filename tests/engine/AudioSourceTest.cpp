/*
 * Checks sound sources and clip loading without anyone listening: calls on a source reach the
 * world's audio system, whose recorder keeps the started sounds and the voices still active. Time
 * moves as a test steps the world in frames of 1/60 s, so the end of a sound or a delayed start
 * falls on a countable frame. The last test writes small files to a temporary folder and loads
 * them as clips.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

AudioClipPtr Tone(std::string name, float seconds) {
  return AudioClip::FromSamples(
      std::move(name), std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 1000), 44100);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  RecordingAudioBackend& recorder() { return *world.GetSystem<AudioSystem>().recorder(); }

  World world;
  // These references are initialised in declaration order, so world has to stay above object, and
  // object above source.
  SceneObject& object = world.CreateObject("Speaker");
  AudioSource& source = object.AddBehaviour<AudioSource>();
  AudioClipPtr half = Tone("half", 0.5f);
};

TEST_F(AudioSourceTest, ClipPlaysOutOrLoops) {
  source.clip = half;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // The clip lasts 30 frames. After 29 (0.483 s) it still sounds, and after 31 (0.517 s) it is
  // over; skipping frame 30 keeps rounding out of the result.
  Step(29);
  EXPECT_TRUE(source.isPlaying());
  Step(2);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // Two seconds are four lengths of the clip, yet the recorder ends with two plays in all: a loop
  // coming round is not a new start.
  Step(120);
  EXPECT_TRUE(source.isPlaying());
  const auto plays = recorder().Plays("Speaker");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "half");
  EXPECT_TRUE(plays[1].loop);
  EXPECT_FALSE(plays[1].oneShot);
}

TEST_F(AudioSourceTest, DelayedPlayCountsRealTime) {
  source.clip = half;
  Time::timeScale = 0.0f;  // a paused game still lets the audio clock run
  const double calledAt = Time::unscaledTime;
  source.PlayDelayed(0.3f);
  EXPECT_TRUE(source.isScheduled());
  EXPECT_FALSE(source.isPlaying());
  // 0.3 s is 18 frames, so the source is still silent after 17 (0.283 s).
  Step(17);
  EXPECT_FALSE(source.isPlaying());
  Step(1);
  ASSERT_TRUE(source.isPlaying());
  EXPECT_NEAR(recorder().Plays()[0].realTime - calledAt, 0.3, 1e-3);
  EXPECT_DOUBLE_EQ(recorder().Plays()[0].gameTime, 0.0);

  // Stop also drops a play that is still waiting.
  source.PlayDelayed(0.2f);
  source.Stop();
  Step(30);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(recorder().Plays().size(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceInTheClip) {
  source.clip = half;
  source.Play();
  Step(15);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // One second is longer than the whole clip, so nothing would be left to resume if paused time
  // counted. The steps after UnPause bring the sounding time to 29 and then 31 frames.
  Step(60);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Step(14);
  EXPECT_TRUE(source.isPlaying());  // 0.25 s were left when it paused
  Step(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheVolume) {
  source.SetVolume(0.8f);
  source.PlayOneShot(half, 1.0f);
  source.PlayOneShot(half, 0.5f);
  source.PlayOneShot(half, 0.25f);
  const auto voices = recorder().ActiveVoices("Speaker");
  ASSERT_EQ(voices.size(), 3u);
  const auto plays = recorder().Plays();
  // The recorded volume is the source's times the shot's, 0.8 * 0.5 = 0.4, while volumeScale keeps
  // the shot's own 0.5.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[1].volumeScale, 0.5f);
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_FALSE(source.isPlaying());  // one-shots are not the source's clip

  // A new source volume reaches voices already sounding, each through its own scale: 0.4 times 1,
  // 0.5 and 0.25.
  source.SetVolume(0.4f);
  EXPECT_FLOAT_EQ(recorder().Gain(voices[0]), 0.4f);
  EXPECT_FLOAT_EQ(recorder().Gain(voices[1]), 0.2f);
  EXPECT_FLOAT_EQ(recorder().Gain(voices[2]), 0.1f);

  source.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  Step(31);
  EXPECT_TRUE(recorder().ActiveVoices().empty());
}

TEST_F(AudioSourceTest, TheRecordedTimeLineStaysBounded) {
  const size_t plays = RecordingAudioBackend::kHistory * 5 + 3;
  // The last play alone gets 0.5, so events.back() shows which end of the list was trimmed. No
  // frame is stepped, so no voice has run out when they are counted.
  for (size_t i = 0; i < plays; ++i) source.PlayOneShot(half, i + 1 == plays ? 0.5f : 1.0f);
  const auto& events = recorder().events();
  EXPECT_GE(events.size(), RecordingAudioBackend::kHistory);
  EXPECT_LE(events.size(), 2 * RecordingAudioBackend::kHistory);
  EXPECT_FLOAT_EQ(events.back().volumeScale, 0.5f) << "the newest is kept";
  EXPECT_EQ(recorder().ActiveVoices().size(), plays) << "voices still sound to their end";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilences) {
  source.clip = half;
  source.loop = true;
  source.Play();
  source.PlayOneShot(half);
  object.SetActive(false);
  EXPECT_TRUE(recorder().ActiveVoices().empty());
  source.Play();  // an inactive source plays nothing
  EXPECT_EQ(recorder().Plays().size(), 2u);

  object.SetActive(true);
  source.Play();
  world.Destroy(&object);
  Step();
  EXPECT_TRUE(recorder().ActiveVoices().empty());
}

TEST_F(AudioSourceTest, ObserverSeesEverySoundStart) {
  std::vector<AudioEvent> seen;
  world.GetSystem<AudioSystem>().SetObserver([&](const AudioEvent& e) { seen.push_back(e); });
  source.clip = half;
  source.PlayDelayed(0.1f);
  // The one-shot is asked for second but sounds at once, so it is seen first; the clip follows
  // after its 0.1 s, which is 6 frames.
  source.PlayOneShot(half, 0.3f);
  EXPECT_EQ(seen.size(), 1u);
  Step(7);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].source, "Speaker");
  EXPECT_FLOAT_EQ(seen[0].volumeScale, 0.3f);
  EXPECT_EQ(seen[1].frame, 6);
}

TEST(AudioClipTest, ReadsPcmWavAndDegradesOnBadFiles) {
  const testing_support::TempFolder folder("audio-clip");
  // A stereo 8-bit file with an extra chunk before the data.
  std::vector<unsigned char> wav = {'R',  'I',  'F', 'F', 0,    0,    0,   0,   'W', 'A', 'V', 'E',
                                    'f',  'm',  't', ' ', 16,   0,    0,   0,   1,   0,   2,   0,
                                    0x11, 0x2b, 0,   0,   0x22, 0x56, 0,   0,   2,   0,   8,   0,
                                    'L',  'I',  'S', 'T', 1,    0,    0,   0,   'x', 0,   'd', 'a',
                                    't',  'a',  4,   0,   0,    0,    128, 255, 0,   128};
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before Load opens it.
  std::ofstream(folder / "ok.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  std::ofstream(folder / "junk.wav", std::ios::binary) << "not a sound";
  std::ofstream(folder / "junk.ogg", std::ios::binary) << "OggS but nothing after it";

  LogCapture log;
  const AudioClipPtr ok = AudioClip::Load(folder / "ok.wav");
  EXPECT_EQ(ok->name(), "ok");
  EXPECT_EQ(ok->sampleRate(), 11025);
  EXPECT_EQ(ok->channels(), 2);
  EXPECT_EQ(ok->samples(), (std::vector<int16_t>{0, 127 << 8, -32768, 0}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A bad or missing file still yields a clip object, though an empty one, and one error naming
  // the file. Callers can play it without a null check.
  for (const char* name : {"junk.wav", "missing.wav", "junk.ogg", "missing.ogg"}) {
    log.Clear();
    const AudioClipPtr bad = AudioClip::Load(folder / name);
    EXPECT_TRUE(bad->empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << name;
    EXPECT_TRUE(log.Contains(name));

    World world;
    AudioSource& source = world.CreateObject("s").AddBehaviour<AudioSource>();
    source.clip = bad;
    source.Play();
    source.PlayOneShot(bad);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(world.GetSystem<AudioSystem>().recorder()->events().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // playing it again says nothing more
  }
}

}  // namespace
