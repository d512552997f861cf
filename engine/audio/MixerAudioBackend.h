#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The device mixer over SDL_mixer: every voice is one mixer channel. Clips are converted to the
// device format once and cached for as long as the clip lives.
class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the default audio device. With no device (or no audio at all) it logs one line and
  // returns the silent recording backend, so the game runs on without sound.
  static std::unique_ptr<AudioBackend> Open(int frequency = 44100, int channels = 32);

  ~MixerAudioBackend() override;

  VoiceId Start(const AudioClipPtr& clip, const AudioEvent& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsActive(VoiceId voice) const override;
  void Update() override;
  bool audible() const override { return true; }

 private:
  struct Cached {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudioBackend(int frequency, int format, int channels, int mixChannels);
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  void SweepCache();

  int frequency_;
  int format_;
  int deviceChannels_;
  std::unordered_map<const AudioClip*, Cached> cache_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;
  VoiceId next_ = 1;
};

}  // namespace engine
