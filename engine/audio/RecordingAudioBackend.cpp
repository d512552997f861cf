/*
 * Keeps each voice as a record and works out from Time::unscaledTime whether it would still be
 * sounding, so nothing has to advance the voices. Starts, stops, pauses and resumes go into
 * events_; gain changes and clips that run out do not. Update only drops voices that have
 * finished, as the queries already treat them as gone.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

VoiceId RecordingAudioBackend::Start(const AudioClipPtr& clip, const AudioEvent& start) {
  if (!clip || clip->empty()) return 0;
  const VoiceId id = next_++;
  Voice voice{start, clip->length(), start.volume, 0.0, Time::unscaledTime, false};
  voice.start.kind = AudioEvent::Kind::Play;
  // A Play event keeps the times its caller filled in; Record stamps the later kinds itself.
  Keep(voice.start);
  voices_.emplace(id, std::move(voice));
  return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice that already ran out leaves no Stop event.
  if (!Finished(it->second)) Record(AudioEvent::Kind::Stop, it->second);
  voices_.erase(it);
}

void RecordingAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const auto it = voices_.find(voice);
  // A repeated pause would count the same stretch twice, so a call that changes nothing is ignored
  // and not recorded.
  if (it == voices_.end() || it->second.paused == paused || Finished(it->second)) return;
  Voice& v = it->second;
  if (paused) {
    // Started at 10, paused at 12 and resumed at 20, a voice has 2 seconds banked here; at 21 it
    // has played 2 + 1 = 3.
    v.playedBefore += Time::unscaledTime - v.resumedAt;
  } else {
    v.resumedAt = Time::unscaledTime;
  }
  v.paused = paused;
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, v);
}

void RecordingAudioBackend::SetGain(VoiceId voice, float gain) {
  const auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

bool RecordingAudioBackend::IsActive(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it != voices_.end() && !Finished(it->second);
}

void RecordingAudioBackend::Update() {
  std::erase_if(voices_, [this](const auto& entry) { return Finished(entry.second); });
}

std::vector<AudioEvent> RecordingAudioBackend::Plays(std::string_view source) const {
  std::vector<AudioEvent> plays;
  for (const AudioEvent& e : events_) {
    if (e.kind == AudioEvent::Kind::Play && (source.empty() || e.source == source)) {
      plays.push_back(e);
    }
  }
  return plays;
}

float RecordingAudioBackend::Gain(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it == voices_.end() || Finished(it->second) ? -1.0f : it->second.gain;
}

std::vector<VoiceId> RecordingAudioBackend::ActiveVoices(std::string_view source) const {
  std::vector<VoiceId> active;
  for (const auto& [id, voice] : voices_) {
    if (!Finished(voice) && (source.empty() || voice.start.source == source)) active.push_back(id);
  }
  // The map has no order of its own; rising ids give the order of starting.
  std::sort(active.begin(), active.end());
  return active;
}

bool RecordingAudioBackend::Finished(const Voice& voice) const {
  if (voice.start.loop) return false;
  const double played =
      voice.playedBefore + (voice.paused ? 0.0 : Time::unscaledTime - voice.resumedAt);
  // The small margin absorbs rounding in the sums of times.
  return played >= voice.length - 1e-9;
}

void RecordingAudioBackend::Record(AudioEvent::Kind kind, const Voice& voice) {
  AudioEvent e = voice.start;
  e.kind = kind;
  e.volume = voice.gain;
  e.gameTime = Time::time;
  e.realTime = Time::unscaledTime;
  e.frame = Time::frameCount;
  Keep(std::move(e));
}

void RecordingAudioBackend::Keep(AudioEvent event) {
  // At 8192 events the newest 4095 are kept and the new one makes 4096. Trimming in bulk spares
  // moving the whole vector on each event.
  if (events_.size() >= 2 * kHistory) {
    events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(kHistory - 1));
  }
  events_.push_back(std::move(event));
}

}  // namespace engine
