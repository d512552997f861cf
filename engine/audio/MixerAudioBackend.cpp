#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Clips are mastered close to full scale; a few overlapping ones must not clip the mix.
constexpr float kHeadroom = 0.7f;

int MixerVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME));
}

Mix_Chunk* ConvertClip(const AudioClip& clip, int frequency, int format, int channels) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        static_cast<SDL_AudioFormat>(format), static_cast<Uint8>(channels),
                        frequency) < 0) {
    Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  const int bytes = static_cast<int>(clip.samples().size() * sizeof(int16_t));
  cvt.len = bytes;
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1)));
  if (cvt.buf == nullptr) return nullptr;
  std::memcpy(cvt.buf, clip.samples().data(), static_cast<size_t>(bytes));
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
    SDL_free(cvt.buf);
    return nullptr;
  }
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (chunk == nullptr) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
  chunk->abuf = cvt.buf;
  chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::Open(int frequency, int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Info(std::string("No audio: ") + SDL_GetError() + "; playing silently");
    return std::make_unique<RecordingAudioBackend>();
  }
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Info(std::string("No audio device: ") + Mix_GetError() + "; playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<RecordingAudioBackend>();
  }
  int actualFrequency = frequency;
  Uint16 format = AUDIO_S16SYS;
  int deviceChannels = 2;
  Mix_QuerySpec(&actualFrequency, &format, &deviceChannels);
  const int mixChannels = Mix_AllocateChannels(channels);
  return std::unique_ptr<AudioBackend>(
      new MixerAudioBackend(actualFrequency, format, deviceChannels, mixChannels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, int format, int channels, int mixChannels)
    : frequency_(frequency),
      format_(format),
      deviceChannels_(channels),
      channelOwner_(static_cast<size_t>(std::max(mixChannels, 0)), 0) {}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [clip, cached] : cache_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip) {
  const auto it = cache_.find(clip.get());
  if (it != cache_.end()) {
    if (!it->second.clip.expired()) return it->second.chunk;
    // A new clip at a freed clip's address.
    Mix_FreeChunk(it->second.chunk);
    cache_.erase(it);
  }
  Mix_Chunk* chunk = ConvertClip(*clip, frequency_, format_, deviceChannels_);
  if (chunk != nullptr) cache_[clip.get()] = {clip, chunk};
  return chunk;
}

VoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, const AudioEvent& start) {
  if (!clip || clip->empty()) return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) return 0;
  // Volume first, so the first mixed buffer is already at the right loudness.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return 0;  // all busy
  Mix_Volume(channel, MixerVolume(start.volume));
  channel = Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0);
  if (channel < 0) return 0;
  const VoiceId id = next_++;
  if (channelOwner_[channel] != 0) voices_.erase(channelOwner_[channel]);
  channelOwner_[channel] = id;
  voices_[id] = {channel, chunk};
  return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (!IsActive(voice)) return;
  const int channel = voices_[voice].channel;
  Mix_HaltChannel(channel);
  channelOwner_[channel] = 0;
  voices_.erase(voice);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (!IsActive(voice)) return;
  const int channel = voices_[voice].channel;
  if (paused) {
    Mix_Pause(channel);
  } else {
    Mix_Resume(channel);
  }
}

void MixerAudioBackend::SetGain(VoiceId voice, float gain) {
  if (!IsActive(voice)) return;
  Mix_Volume(voices_[voice].channel, MixerVolume(gain));
}

bool MixerAudioBackend::IsActive(VoiceId voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const int channel = it->second.channel;
  return channelOwner_[channel] == voice && Mix_Playing(channel) != 0 &&
         Mix_GetChunk(channel) == it->second.chunk;
}

void MixerAudioBackend::Update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (IsActive(it->first)) {
      ++it;
      continue;
    }
    if (channelOwner_[it->second.channel] == it->first) channelOwner_[it->second.channel] = 0;
    it = voices_.erase(it);
  }
  SweepCache();
}

void MixerAudioBackend::SweepCache() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    const bool inUse = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) {
      return v.second.chunk == it->second.chunk;
    });
    if (it->second.clip.expired() && !inUse) {
      Mix_FreeChunk(it->second.chunk);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
