/*
 * Controls the voices one source has on the audio system's backend: one for its clip and a list
 * for one-shots. Enabling registers the source, and a null system_ marks it inactive, when nothing
 * can start. Each late update the system calls Tick, which drops finished one-shots and starts a
 * delayed play that is due.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a delay that lands a hair early still counts.
constexpr double kDueSlack = 1e-6;

}  // namespace

void AudioSource::OnEnable() {
  system_ = &world().GetSystem<AudioSystem>();
  system_->Register(*this);
}

void AudioSource::OnDisable() {
  // Stop needs the backend, so it must run before system_ is cleared.
  Stop();
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::OnDestroy() {
  // Does no harm after OnDisable: with system_ already null, Stop touches no voice.
  Stop();
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (system_ == nullptr) return;
  AudioBackend& backend = system_->backend();
  if (main_ != 0) backend.SetGain(main_, volume_);
  // One-shots keep their own scale: volume 0.5 with scale 0.8 gives a gain of 0.4.
  for (const OneShot& shot : oneShots_) backend.SetGain(shot.voice, volume_ * shot.scale);
}

void AudioSource::Play() {
  // Playing now cancels a delayed play still waiting.
  pendingAt_ = -1.0;
  StartClip();
}

void AudioSource::PlayDelayed(float seconds) {
  if (seconds <= 0.0f) {
    Play();
    return;
  }
  if (system_ == nullptr) return;
  // A second call replaces the waiting time; a clip already playing goes on until then.
  pendingAt_ = Time::unscaledTime + seconds;
}

void AudioSource::StartClip() {
  if (system_ == nullptr) return;
  AudioBackend& backend = system_->backend();
  if (main_ != 0) backend.Stop(main_);
  paused_ = false;
  main_ = system_->StartVoice(*this, clip, 1.0f, loop, false);
}

void AudioSource::Stop() {
  pendingAt_ = -1.0;
  paused_ = false;
  if (system_ == nullptr) return;
  AudioBackend& backend = system_->backend();
  if (main_ != 0) backend.Stop(main_);
  for (const OneShot& shot : oneShots_) backend.Stop(shot.voice);
  main_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (system_ == nullptr || paused_) return;
  paused_ = true;
  AudioBackend& backend = system_->backend();
  if (main_ != 0) backend.SetPaused(main_, true);
  for (const OneShot& shot : oneShots_) backend.SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
  if (system_ == nullptr || !paused_) return;
  paused_ = false;
  AudioBackend& backend = system_->backend();
  if (main_ != 0) backend.SetPaused(main_, false);
  for (const OneShot& shot : oneShots_) backend.SetPaused(shot.voice, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (system_ == nullptr) return;
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = system_->StartVoice(*this, oneShot, scale, false, true);
  if (voice != 0) oneShots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
  // The backend counts a paused voice as active, so the pause is checked here.
  return system_ != nullptr && main_ != 0 && !paused_ && system_->backend().IsActive(main_);
}

void AudioSource::Tick() {
  if (system_ == nullptr) return;
  AudioBackend& backend = system_->backend();
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend.IsActive(shot.voice); });
  // With the slack, a play due at 1.5 starts at 1.4999995 instead of a frame later.
  if (pendingAt_ >= 0.0 && Time::unscaledTime + kDueSlack >= pendingAt_) {
    pendingAt_ = -1.0;
    StartClip();
  }
}

// Makes no backend calls, as the ids are about to lose their meaning. A waiting delayed play is
// kept and will start on the new backend.
void AudioSource::ForgetVoices() {
  main_ = 0;
  oneShots_.clear();
  paused_ = false;
}

}  // namespace engine
