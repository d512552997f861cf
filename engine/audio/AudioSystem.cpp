/*
 * Connects the registered sources to one backend. Sources start sounds through StartVoice, which
 * describes each as an event for the backend and the observer, and OnLateUpdate drives the backend
 * and then the sources' delayed plays.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(World& world)
    : System(world), backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  // A source may outlive the system; a null pointer keeps its later calls away from it.
  for (AudioSource* source : sources_) source->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<RecordingAudioBackend>();
  // Voice ids mean nothing to another backend, so sources drop them before the swap.
  for (AudioSource* source : sources_) source->ForgetVoices();
  backend_ = std::move(backend);
}

RecordingAudioBackend* AudioSystem::recorder() {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::OnLateUpdate() {
  backend_->Update();
  // A due play may start or stop other sources: walk a copy.
  const std::vector<AudioSource*> sources = sources_;
  for (AudioSource* source : sources) {
    // A source unregistered by an earlier Tick may be gone, so it is looked up before use. One
    // registered meanwhile waits until the next update.
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->Tick();
  }
}

VoiceId AudioSystem::StartVoice(const AudioSource& source, const AudioClipPtr& clip,
                                float volumeScale, bool loop, bool oneShot) {
  if (!clip || clip->empty()) return 0;
  AudioEvent e;
  e.kind = AudioEvent::Kind::Play;
  e.clip = clip->name();
  e.sourceId = source.GetInstanceID();
  e.source = source.gameObject().name();
  e.volumeScale = volumeScale;
  // Volume 0.8 with scale 1.5 would be 1.2 and is clamped to 1; volumeScale still records 1.5.
  e.volume = std::clamp(source.volume() * volumeScale, 0.0f, 1.0f);
  e.loop = loop;
  e.oneShot = oneShot;
  e.gameTime = Time::time;
  e.realTime = Time::unscaledTime;
  e.frame = Time::frameCount;
  const VoiceId voice = backend_->Start(clip, e);
  // The observer hears only of sounds the backend really started.
  if (voice != 0 && observer_) observer_(e);
  return voice;
}

void AudioSystem::Register(AudioSource& source) {
  // A duplicate entry would be ticked twice per update.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
}

}  // namespace engine
