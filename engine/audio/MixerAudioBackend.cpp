#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"
#include "engine/platform/Threads.h"
#include "engine/platform/WebPage.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// Without a sound card the desktop's sound library prints a page of its own complaints straight
// to stderr; while the device is opened they go nowhere, and the one line we log says it all.
class QuietStderr {
 public:
#if defined(__linux__) && !defined(__ANDROID__)
  QuietStderr() {
    // Text already buffered belongs to the real stderr, so it goes out before the switch.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // On failure stderr stays as it was. If only the open failed, saved_ is still valid and the
    // destructor closes it.
    if (saved_ < 0 || null < 0) {
      if (null >= 0) ::close(null);
      return;
    }
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Whatever is still buffered was written during the quiet time, so it is flushed to /dev/null
    // before the real stderr comes back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
#endif
};

constexpr float kCeiling = 0.93f;           // the limiter's target peak
constexpr float kLimiterRelease = 0.9995f;  // per sample: ~50 ms back to unity at 44.1 kHz

// Returns the whole clip in the device's format, or an empty vector when SDL cannot convert it.
// Both the game's thread and the preparing thread call it, so it touches nothing of the backend.
std::vector<int16_t> Convert(const AudioClip& clip, int frequency, int channels) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        AUDIO_S16SYS, static_cast<Uint8>(channels), frequency) < 0) {
    Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
    return {};
  }
  const size_t bytes = clip.samples().size() * sizeof(int16_t);
  if (!cvt.needed) return clip.samples();
  // SDL converts in place and may grow the data on the way, so the buffer holds len_mult times the
  // input.
  std::vector<Uint8> buffer(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), clip.samples().data(), bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) < 0) {
    Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
    return {};
  }
  // len_cvt is the size of the result in bytes, usually less than the buffer: 4000 bytes make 2000
  // samples.
  std::vector<int16_t> out(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
  std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
  return out;
}

constexpr size_t kStreamBlock = 2048;  // frames decoded at a time for a converting stream

}  // namespace

// A long clip decoded as it plays: the decoder, and SDL's converter when the clip's rate or
// channels differ from the device's. A loop feeds the converter on across the loop point, so it
// stays seamless through the resampler too. Used on the audio thread only, under the lock.
struct MixerAudioBackend::Stream {
  Stream(const AudioClip& clip, bool looping)
      : decoder(clip.encoded(), clip.frames()), loop(looping) {}
  ~Stream() {
    if (converter != nullptr) SDL_FreeAudioStream(converter);
  }
  // The converter is owned by a raw pointer, so a copy would free it twice.
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Device frames into `out`, up to `frames`; fewer only once a clip that does not loop is over.
  size_t Read(int16_t* out, size_t frames, int channels) {
    const size_t frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
    size_t have = 0;
    bool rewound = false;  // a stream that gives nothing right after going back is broken
    // Each turn either adds frames, feeds the converter, rewinds once or ends the stream. A rewind
    // counts as progress only when the next read gives frames, so a broken looping clip cannot
    // spin here and hold up the audio thread.
    while (have < frames) {
      if (converter == nullptr) {
        const size_t got = decoder.Read(out + have * channels, frames - have);
        have += got;
        if (got > 0) {
          rewound = false;
        } else if (!loop || rewound || !decoder.Rewind()) {
          break;
        } else {
          rewound = true;
        }
        continue;
      }
      // Converted frames are drained before more are decoded, so the converter holds little more
      // than one block.
      const int bytes = SDL_AudioStreamGet(converter, out + have * channels,
                                           static_cast<int>((frames - have) * frameBytes));
      if (bytes > 0) {
        have += static_cast<size_t>(bytes) / frameBytes;
        continue;
      }
      // After a flush an empty converter means that the tail is out too. Before it, empty only
      // means that more input is needed.
      if (bytes < 0 || flushed) break;
      block.resize(kStreamBlock * static_cast<size_t>(decoder.channels()));
      const size_t got = decoder.Read(block.data(), kStreamBlock);
      if (got > 0) {
        rewound = false;
        const int put =
            static_cast<int>(got * static_cast<size_t>(decoder.channels()) * sizeof(int16_t));
        // SDL copies the block into its own queue, so the next turn can reuse it.
        if (SDL_AudioStreamPut(converter, block.data(), put) < 0) break;
      } else if (loop && !rewound && decoder.Rewind()) {
        rewound = true;
      } else {
        // The resampler holds back its last few frames while it waits for more input; the flush
        // releases them. A loop skips this, as its next pass supplies that input.
        SDL_AudioStreamFlush(converter);
        flushed = true;
      }
    }
    return have;
  }

  VorbisStream decoder;
  SDL_AudioStream* converter = nullptr;  // null when the clip is in the device's format
  std::vector<int16_t> block;
  bool loop;
  bool flushed = false;
};

std::unique_ptr<AudioBackend> MixerAudioBackend::Open(int frequency) {
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(frequency, 2));
  // A page may not make a sound before the player's first touch, click or key: until then
  // looping voices (music) wait and effects pass unheard, and the device opens at that touch.
  if (!WebPage::SoundAllowed(frequency)) {
    backend->waitingForPage_ = true;
    return backend;
  }
  std::string why;
  if (!backend->OpenDevice(why)) {
    Log::Info(why + "; playing silently");
    return std::make_unique<RecordingAudioBackend>();
  }
  return backend;
}

bool MixerAudioBackend::OpenDevice(std::string& why) {
  // The device opens paused, so the mix hears its real rate before the first callback.
  SDL_AudioSpec have{};
  bool initialised = false;
  {
    QuietStderr quiet;
    initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) >= 0;
    if (initialised) {
      SDL_AudioSpec want{};
      want.freq = frequency_;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = &MixerAudioBackend::Mix;
      want.userdata = this;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
  }
  if (!initialised) {
    why = std::string("No audio: ") + SDL_GetError();
    return false;
  }
  if (device_ == 0) {
    why = std::string("No audio device: ") + SDL_GetError();
    // The audio subsystem stays up: quitting it here waits for the device-watching thread of
    // some drivers to wake from its sleep (100 ms with ALSA), and that wait held up the start.
    return false;
  }
  frequency_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Offline(int frequency, int channels) {
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, channels));
}

// At least one channel, because Mix divides by the count.
MixerAudioBackend::MixerAudioBackend(int frequency, int channels)
    : frequency_(frequency), channels_(std::max(channels, 1)) {}

// The device goes first, so no callback can touch the voices while they are destroyed. The
// preparing thread is then woken and joined: it finishes the conversion in hand and drops the rest
// of the queue.
MixerAudioBackend::~MixerAudioBackend() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // no callback runs after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  {
    // Setting the flag under the lock keeps it from slipping in between the thread's check and its
    // sleep, where the wake would be lost.
    const std::lock_guard lock(prepareMutex_);
    stopPreparing_ = true;
  }
  prepareWake_.notify_all();
  if (preparer_.joinable()) preparer_.join();
}

// Looks in the cheapest place first: the clip's own samples, the cache, then the preparing
// thread's results. If all miss, it converts on the calling thread, which can take a while.
MixerAudioBackend::Pcm MixerAudioBackend::PcmFor(const AudioClipPtr& clip) {
  if (PlaysAsItIs(*clip)) {
    cache_[clip.get()] = {clip, nullptr};  // nothing kept but the note that it is ready
    // The voice's pointer keeps the clip, and so its samples, alive.
    return Pcm(clip, &clip->samples());
  }
  const auto it = cache_.find(clip.get());
  // The key is only an address, and a new clip may get the address of a dead one. A live weak
  // pointer proves that the entry is this clip's.
  if (it != cache_.end() && !it->second.clip.expired()) return it->second.pcm;
  {
    const std::lock_guard lock(prepareMutex_);
    const auto ready = prepared_.find(clip.get());
    if (ready != prepared_.end() && ready->second.clip.lock() == clip) {
      // Moved into cache_, so later plays find it without the lock.
      cache_[clip.get()] = ready->second;
      prepared_.erase(ready);
      return cache_[clip.get()].pcm;
    }
  }
  auto pcm = std::make_shared<const std::vector<int16_t>>(Convert(*clip, frequency_, channels_));
  // A failure is not remembered, so the next play tries again.
  if (pcm->empty()) return nullptr;
  cache_[clip.get()] = {clip, pcm};
  return pcm;
}

void MixerAudioBackend::Prepare(const AudioClipPtr& clip) {
  // Long clips stream; they need nothing ahead.
  if (!clip || clip->empty() || clip->length() > kStreamLongerThan) return;
  const auto it = cache_.find(clip.get());
  if (it != cache_.end() && !it->second.clip.expired()) return;
  if constexpr (!kThreadsAvailable) {
    PcmFor(clip);  // at load, where it is asked for, rather than at its first play
    return;
  }
  {
    const std::lock_guard lock(prepareMutex_);
    toPrepare_.emplace_back(clip);
    if (!preparer_.joinable()) preparer_ = std::thread([this] { PrepareLoop(); });
  }
  prepareWake_.notify_one();
}

// A result sits in prepared_ until the first play moves it to cache_, so both are asked. A clip
// whose conversion failed stays false.
bool MixerAudioBackend::IsPrepared(const AudioClipPtr& clip) {
  const auto it = cache_.find(clip.get());
  if (it != cache_.end() && it->second.clip.lock() == clip) return true;
  const std::lock_guard lock(prepareMutex_);
  const auto ready = prepared_.find(clip.get());
  return ready != prepared_.end() && ready->second.clip.lock() == clip;
}

void MixerAudioBackend::WaitUntilPrepared() {
  std::unique_lock lock(prepareMutex_);
  prepareDone_.wait(lock, [this] { return toPrepare_.empty() && !preparing_; });
}

void MixerAudioBackend::PrepareLoop() {
  std::unique_lock lock(prepareMutex_);
  while (true) {
    if (toPrepare_.empty()) prepareDone_.notify_all();
    prepareWake_.wait(lock, [this] { return stopPreparing_ || !toPrepare_.empty(); });
    if (stopPreparing_) return;
    const AudioClipPtr clip = toPrepare_.front().lock();
    toPrepare_.pop_front();
    if (!clip) continue;
    preparing_ = true;
    lock.unlock();
    if (PlaysAsItIs(*clip)) {
      clip->samples();  // decoded here, off the frame
      lock.lock();
      prepared_[clip.get()] = {clip, nullptr};
    } else {
      auto pcm =
          std::make_shared<const std::vector<int16_t>>(Convert(*clip, frequency_, channels_));
      lock.lock();
      if (!pcm->empty()) prepared_[clip.get()] = {clip, std::move(pcm)};
    }
    preparing_ = false;
  }
}

std::shared_ptr<MixerAudioBackend::Stream> MixerAudioBackend::StreamFor(const AudioClipPtr& clip,
                                                                        bool loop) const {
  auto stream = std::make_shared<Stream>(*clip, loop);
  if (!stream->decoder.ok()) {
    Log::Error("Audio clip '" + clip->name() + "' cannot be decoded");
    return nullptr;
  }
  // Unlike a whole clip, a mono stream on a stereo device goes through the converter, because Mix
  // reads a stream's frames in the device's channels.
  if (clip->sampleRate() != frequency_ || stream->decoder.channels() != channels_) {
    stream->converter = SDL_NewAudioStream(
        AUDIO_S16SYS, static_cast<Uint8>(stream->decoder.channels()), clip->sampleRate(),
        AUDIO_S16SYS, static_cast<Uint8>(channels_), frequency_);
    if (stream->converter == nullptr) {
      Log::Error("Audio clip '" + clip->name() + "' cannot be converted: " + SDL_GetError());
      return nullptr;
    }
  }
  return stream;
}

// Returns 0 when there is nothing to play or the clip cannot be decoded or converted. The voice is
// built before mutex_ is taken, so slow decoding does not stall the audio thread.
VoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, const AudioEvent& start) {
  if (!clip || clip->empty()) return 0;
  Voice voice;
  // Length first: a short clip's bytes may be going away on the preparing thread.
  if (clip->length() > kStreamLongerThan && clip->encoded()) {
    voice.stream = StreamFor(clip, start.loop);
    if (!voice.stream) return 0;
  } else {
    voice.pcm = PcmFor(clip);
    if (!voice.pcm || voice.pcm->empty()) return 0;
    voice.pcmChannels = PlaysAsItIs(*clip) ? clip->channels() : channels_;
  }
  voice.gain = std::clamp(start.volume, 0.0f, 1.0f);
  voice.loop = start.loop;
  const std::lock_guard lock(mutex_);
  const VoiceId id = next_++;
  voices_.emplace(id, std::move(voice));
  return id;
}

// Waits for a mix in progress, then drops the voice at once, with no fade. An unknown id is
// ignored.
void MixerAudioBackend::Stop(VoiceId voice) {
  const std::lock_guard lock(mutex_);
  voices_.erase(voice);
}

// A paused voice keeps its position and last heard gain, so it resumes where it was.
void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const std::lock_guard lock(mutex_);
  const auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.paused = paused;
}

void MixerAudioBackend::SetGain(VoiceId voice, float gain) {
  const std::lock_guard lock(mutex_);
  const auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

// A paused voice still counts as active; a finished one does not, even before Update removes it.
bool MixerAudioBackend::IsActive(VoiceId voice) const {
  const std::lock_guard lock(mutex_);
  const auto it = voices_.find(voice);
  return it != voices_.end() && !it->second.finished;
}

void MixerAudioBackend::Update() {
  if (waitingForPage_ && WebPage::SoundAllowed(frequency_)) {
    waitingForPage_ = false;
    std::string why;
    if (!OpenDevice(why)) {
      Log::Info(why + "; playing silently");
      silent_ = true;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
      if (silent_ || (waitingForPage_ && !v.loop)) v.finished = true;
    }
    std::erase_if(voices_, [](const auto& entry) { return entry.second.finished; });
  }
  std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
  const std::lock_guard lock(prepareMutex_);
  std::erase_if(prepared_, [](const auto& entry) { return entry.second.clip.expired(); });
}

// SDL counts bytes: 4096 of them are 2048 samples, or 1024 stereo frames.
void MixerAudioBackend::Mix(void* self, unsigned char* stream, int bytes) {
  static_cast<MixerAudioBackend*>(self)->Mix(reinterpret_cast<int16_t*>(stream),
                                             static_cast<size_t>(bytes) / sizeof(int16_t));
}

void MixerAudioBackend::Mix(int16_t* out, size_t samples) {
  const std::lock_guard lock(mutex_);
  scratch_.assign(samples, 0.0f);
  const size_t frames = samples / channels_;
  for (auto& [id, v] : voices_) {
    if (v.paused || v.finished) continue;
    // A new voice starts right at its gain; later buffers glide from the last one heard. From 1.0
    // to 0.5 over 1000 frames, each frame is 0.0005 lower.
    const float from = v.heard < 0.0f ? v.gain : v.heard;
    const float slope = (v.gain - from) / static_cast<float>(std::max<size_t>(frames, 1));
    if (v.stream) {
      streamed_.resize(samples);
      const size_t got = v.stream->Read(streamed_.data(), frames, channels_);
      for (size_t f = 0; f < got; ++f) {
        const float g = (from + slope * static_cast<float>(f)) / 32768.0f;
        for (int c = 0; c < channels_; ++c)
          scratch_[f * channels_ + c] += g * streamed_[f * channels_ + c];
      }
      // Read falls short only when the stream is over, so a short count ends the voice.
      v.finished = got < frames;
      v.heard = v.gain;
      continue;
    }
    const std::vector<int16_t>& pcm = *v.pcm;
    const size_t step = static_cast<size_t>(v.pcmChannels);
    for (size_t f = 0; f < frames && !v.finished; ++f) {
      const float g = (from + slope * static_cast<float>(f)) / 32768.0f;
      for (int c = 0; c < channels_; ++c) {
        // With a step of 1 every channel reads the same mono sample.
        scratch_[f * channels_ + c] += g * pcm[v.position + (step == 1 ? 0 : c)];
      }
      v.position += step;
      // Wraps once no whole frame is left: six stereo samples play at 0, 2 and 4, then 6 + 2 > 6
      // goes back to 0. A loop carries on within the same buffer, so there is no gap.
      if (v.position + step > pcm.size()) {
        v.position = 0;
        v.finished = !v.loop;
      }
    }
    v.heard = v.gain;
  }
  // Instant attack, slow release: the loudest sample of a frame sets the gain for all channels.
  for (size_t f = 0; f < frames; ++f) {
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c)
      peak = std::max(peak, std::abs(scratch_[f * channels_ + c]));
    // The missing gain shrinks a little each frame: 0.5 becomes 1 - 0.5 * 0.9995 = 0.50025.
    // limiter_ lives on between buffers, so the release does too.
    limiter_ = std::min(1.0f, 1.0f - (1.0f - limiter_) * kLimiterRelease);
    // A peak of 1.86 at full gain drops limiter_ to 0.93 / 1.86 = 0.5 in the same frame, before it
    // is written.
    if (peak * limiter_ > kCeiling) limiter_ = kCeiling / peak;
    for (int c = 0; c < channels_; ++c) {
      const float v = std::clamp(scratch_[f * channels_ + c] * limiter_, -1.0f, 1.0f);
      out[f * channels_ + c] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
  }
}

}  // namespace engine
