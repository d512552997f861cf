#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playing sound on the backend; 0 means nothing is playing.
using VoiceId = uint32_t;

// Something that happened to a sound, with the clock at that moment.
struct AudioEvent {
  enum class Kind { Play, Stop, Pause, Resume };
  Kind kind = Kind::Play;
  std::string clip;
  int sourceId = 0;          // the source's instance id
  std::string source;        // the source's object name
  float volume = 1.0f;       // loudness it started at: source volume x scale
  float volumeScale = 1.0f;  // the one-shot's own scale (1 for a source's clip)
  bool loop = false;
  bool oneShot = false;
  double gameTime = 0.0;
  double realTime = 0.0;
  long frame = 0;
};

// Where sounds go: the device mixer or the silent recorder.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // `start` carries who plays and how loud; returns 0 when nothing could be started.
  virtual VoiceId Start(const AudioClipPtr& clip, const AudioEvent& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;  // 0..1
  // True from Start until the voice is stopped or a non-looping clip has played out; a paused
  // voice is still active.
  virtual bool IsActive(VoiceId voice) const = 0;
  virtual void Update() {}  // once a frame: forget finished voices
  // A clip that will be played: a backend that converts clips may do it now, off the frame.
  virtual void Prepare(const AudioClipPtr& /*clip*/) {}
  virtual bool audible() const = 0;
};

}  // namespace engine
