#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

// Owns the world's audio backend and starts delayed plays once their time has come (after
// LateUpdate). Starts with the silent recording backend; the app swaps in the device mixer.
class AudioSystem : public System {
 public:
  using Observer = std::function<void(const AudioEvent&)>;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Voices of the old backend end; sources simply read as not playing.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  RecordingAudioBackend* recorder();  // null unless the recording backend is in use
  // Clips the game will play: the device mixer converts them ahead, so no first play waits.
  void Prepare(const AudioClipPtr& clip) { backend_->Prepare(clip); }

  // Called for every sound that starts playing (the trace writes these).
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  void OnLateUpdate() override;

  // Used by AudioSource.
  VoiceId StartVoice(const AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                     bool loop, bool oneShot);
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  Observer observer_;
};

}  // namespace engine
