#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

// Points SDL's audio at a file for the test's lifetime.
class DiskAudio {
 public:
  explicit DiskAudio(const std::filesystem::path& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "3", 1);  // ~8x faster than real time
  }
  ~DiskAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

TEST(AudioMixerRenderTest, GameMixIsAudibleAndNeverClips) {
  // One file a process: several checkouts may run this test on one machine at once.
  const auto file = std::filesystem::temp_directory_path() /
                    ("runner_mix_test-" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(file);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  {
    DiskAudio disk(file);
    World world;
    auto backend = MixerAudioBackend::Open();
    ASSERT_TRUE(backend->audible()) << "the disk driver did not open";
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    world.GetSystem<AudioSystem>().SetBackend(std::move(backend));
    const AudioManagers managers = BuildAudioManagers(world);
    world.Frame(1.0f / 60.0f);

    // Run music at the default volume under a fight: each strike plays its sword hit, whoosh,
    // swish and shout at once (as the hero's combo does), then the enemy's death and its gold.
    managers.music->PlayRunMusic();
    for (int i = 0; i < 70; ++i) world.Frame(1.0f / 60.0f);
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
      world.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(55));  // about 0.4 s of audio
    }
    world.GetSystem<AudioSystem>().SetBackend(nullptr);  // closes the device
  }

  ASSERT_EQ(format, AUDIO_S16SYS);
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  std::filesystem::remove(file);
  const double seconds = static_cast<double>(samples.size()) / (frequency * channels);
  ASSERT_GE(seconds, 2.0);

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
