#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The device output over SDL's audio device. Voices are mixed here in floating point (a mixer
// that clamps every addition would clip a few overlapping loud sounds); gains glide over
// one buffer so volume fades never click, and a peak limiter keeps the sum under full scale.
// Short clips at the device's rate play from their own samples (a mono one into every channel);
// others are converted to the device format once and cached for as long as the clip lives
// (ahead, on a thread of the backend's own, for clips it is told of with Prepare);
// long compressed ones (music) are decoded and converted as they play, a block at a time, so
// their first play costs no decoding and they never sit whole in memory.
class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the default audio device. With no device (or no audio at all) it logs one line and
  // returns the silent recording backend, so the game runs on without sound.
  static std::unique_ptr<AudioBackend> Open(int frequency = 44100);
  // The same mix with no device behind it: the caller pulls samples with Render, as many as it
  // asks for, on its own thread (tests and tools hear exactly what a device would).
  static std::unique_ptr<MixerAudioBackend> Offline(int frequency = 44100, int channels = 2);

  // Mixes the next `samples` interleaved samples of every voice into `out`.
  void Render(int16_t* out, size_t samples) { Mix(out, samples); }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  ~MixerAudioBackend() override;

  // Compressed clips longer than this play as streams.
  static constexpr float kStreamLongerThan = 5.0f;

  VoiceId Start(const AudioClipPtr& clip, const AudioEvent& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsActive(VoiceId voice) const override;
  void Update() override;
  void Prepare(const AudioClipPtr& clip) override;
  // True once Prepare's conversion of the clip is done (or the clip has played).
  bool IsPrepared(const AudioClipPtr& clip);
  // Blocks until every clip handed to Prepare so far is converted (at once when none is waiting):
  // for tools and tests that must hear a prepared clip.
  void WaitUntilPrepared();
  bool audible() const override { return true; }

 private:
  // Interleaved: the device's format, or a clip's own samples when it plays as it is.
  using Pcm = std::shared_ptr<const std::vector<int16_t>>;
  struct Cached {
    std::weak_ptr<const AudioClip> clip;
    Pcm pcm;
  };
  struct Stream;
  struct Voice {
    Pcm pcm;                         // a whole clip, or
    std::shared_ptr<Stream> stream;  // one decoded as it plays
    int pcmChannels = 1;             // 1: a mono clip heard in every channel
    size_t position = 0;             // in samples
    float gain = 1.0f;
    float heard = -1.0f;  // gain at the end of the last buffer; <0 before the first
    bool loop = false;
    bool paused = false;
    bool finished = false;
  };

  MixerAudioBackend(int frequency, int channels);
  // Mono or in the device's channels, at its rate: a converted copy would only repeat it (twice
  // over for a mono effect).
  bool PlaysAsItIs(const AudioClip& clip) const {
    return clip.sampleRate() == frequency_ &&
           (clip.channels() == 1 || clip.channels() == channels_);
  }
  Pcm PcmFor(const AudioClipPtr& clip);
  std::shared_ptr<Stream> StreamFor(const AudioClipPtr& clip, bool loop) const;
  static void Mix(void* self, unsigned char* stream, int bytes);
  void Mix(int16_t* out, size_t samples);

  // Opens SDL's default device at frequency_ (then the device's rate); false with the reason.
  bool OpenDevice(std::string& why);

  int frequency_;
  int channels_;
  uint32_t device_ = 0;          // SDL's audio device; 0 offline
  bool waitingForPage_ = false;  // the device opens at the page's first touch
  bool silent_ = false;          // it could not be opened then
  void PrepareLoop();

  std::unordered_map<const AudioClip*, Cached> cache_;  // main thread only

  std::mutex prepareMutex_;  // guards what the preparing thread reads and writes
  std::condition_variable prepareWake_;
  std::condition_variable prepareDone_;  // the queue ran empty and nothing is being converted
  bool preparing_ = false;
  std::deque<std::weak_ptr<const AudioClip>> toPrepare_;
  std::unordered_map<const AudioClip*, Cached> prepared_;
  bool stopPreparing_ = false;
  std::thread preparer_;  // started by the first Prepare

  mutable std::mutex mutex_;  // guards what the audio thread reads
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<float> scratch_;
  std::vector<int16_t> streamed_;  // one stream's frames of this buffer
  float limiter_ = 1.0f;
  VoiceId next_ = 1;
};

}  // namespace engine
