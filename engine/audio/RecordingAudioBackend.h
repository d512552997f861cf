#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The silent backend of headless runs and tests: plays nothing, keeps the time line of what
// would have played (clip, source, game and real time, loudness) and each voice's state.
// Voices end after their clip's length in real time, like the device would play them. The time
// line is bounded: past kHistory events the oldest go, so a long run's memory stays flat.
class RecordingAudioBackend : public AudioBackend {
 public:
  VoiceId Start(const AudioClipPtr& clip, const AudioEvent& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsActive(VoiceId voice) const override;
  void Update() override;
  bool audible() const override { return false; }

  static constexpr size_t kHistory = 4096;  // events kept at least (at most twice that)

  const std::vector<AudioEvent>& events() const { return events_; }
  std::vector<AudioEvent> Plays(std::string_view source = {}) const;  // every source if empty
  float Gain(VoiceId voice) const;  // -1 for an unknown or finished voice
  std::vector<VoiceId> ActiveVoices(std::string_view source = {}) const;
  void Clear() { events_.clear(); }

 private:
  struct Voice {
    AudioEvent start;
    float length = 0.0f;
    float gain = 1.0f;
    double playedBefore = 0.0;  // real seconds played before the last resume
    double resumedAt = 0.0;
    bool paused = false;
  };

  bool Finished(const Voice& voice) const;
  void Record(AudioEvent::Kind kind, const Voice& voice);
  void Keep(AudioEvent event);

  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<AudioEvent> events_;
  VoiceId next_ = 1;
};

}  // namespace engine
