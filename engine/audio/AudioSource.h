#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

// Plays a clip (optionally looping) and any number of overlapping one-shots. Everything it plays
// follows its volume, also while playing. Delays count real time, as the audio clock does.
// Disabling or destroying the source stops its sounds.
class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1

  void Play();  // restarts the clip from its beginning
  void PlayDelayed(float seconds);
  void Stop();  // the clip, every one-shot and a pending delayed play
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  bool isPlaying() const;  // the clip is audible: started, not paused, not played out
  bool isPaused() const { return paused_; }
  bool isScheduled() const { return pendingAt_ >= 0.0; }  // a delayed play is waiting

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  struct OneShot {
    VoiceId voice;
    float scale;
  };

  void StartClip();
  void Tick();  // a due delayed play starts; finished one-shots are forgotten
  void ForgetVoices();

  AudioSystem* system_ = nullptr;  // null while the source is inactive
  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
  float volume_ = 1.0f;
  bool paused_ = false;
  double pendingAt_ = -1.0;  // real time of a delayed play
};

}  // namespace engine
