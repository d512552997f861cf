/*
 * Builds clips from files or from ready samples. WAV data is decoded at load, while an Ogg file is
 * only probed for rate, channels and frame count, with its bytes kept until samples() is first
 * called. Each path that yields sound sets the frame count before the clip is handed out, so
 * length and emptiness never need a decode. A failed load returns an empty clip, not null.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"

namespace engine {
namespace {

// Little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to unsigned first,
// because shifting it as an int could run into the sign bit.
uint32_t ReadU32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Decoded {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks; returns a reason on failure.
std::optional<Decoded> DecodeWav(const std::vector<unsigned char>& bytes, std::string& why) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  Decoded out;
  int bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    const uint32_t size = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    // A chunk may claim more bytes than the file has; clamping keeps reads inside the buffer, and
    // a cut-off file still gives the samples it holds.
    const size_t available = std::min<size_t>(size, bytes.size() - body);
    // Offsets count from the chunk's start, with its 8 byte header: the last field read, bits at
    // 22, ends at 24, hence the 16 byte minimum for the body.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      const uint16_t format = ReadU16(chunk + 8);
      out.channels = ReadU16(chunk + 10);
      out.sampleRate = static_cast<int>(ReadU32(chunk + 12));
      bits = ReadU16(chunk + 22);
      if (format != 1 || (bits != 8 && bits != 16) || out.channels < 1 || out.channels > 2 ||
          out.sampleRate <= 0) {
        why = "unsupported format (PCM 8/16-bit, mono or stereo only)";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Samples can't be read before the bit depth and channel count are known.
      if (!haveFormat) {
        why = "data before format";
        return std::nullopt;
      }
      const unsigned char* data = bytes.data() + body;
      if (bits == 16) {
        // An odd last byte is dropped: 5 bytes give 2 samples.
        out.samples.resize(available / 2);
        for (size_t i = 0; i < out.samples.size(); ++i) {
          out.samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
        }
      } else {
        out.samples.resize(available);
        for (size_t i = 0; i < available; ++i) {
          // 8-bit WAV is unsigned with silence at 128, so 128 becomes 0, 0 becomes -32768 and 255
          // becomes 32512.
          out.samples[i] = static_cast<int16_t>((data[i] - 128) << 8);
        }
      }
      // Keeps whole frames only: 7 stereo samples are cut to 6.
      out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
      return out;
    }
    // RIFF pads chunks to an even length, so a body of 5 bytes takes up 6.
    pos = body + size + (size & 1);
  }
  why = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

}  // namespace

AudioClipPtr AudioClip::Load(const std::filesystem::path& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = path.stem().string();
  std::optional<std::vector<unsigned char>> bytes = AssetFiles::ReadBytes(path);
  if (!bytes) {
    Log::Error("Audio clip missing: " + AssetFiles::Where(path));
    return clip;
  }
  if (path.extension() == ".ogg") {
    const std::optional<VorbisInfo> info = ProbeVorbis(*bytes);
    if (!info) {
      Log::Error("Audio clip unreadable: " + path.string() + ": not an Ogg Vorbis stream");
      return clip;
    }
    clip->sampleRate_ = info->sampleRate;
    clip->channels_ = info->channels;
    clip->frames_ = info->frames;
    // A stream with no frames keeps no bytes, so the clip reads as empty and already decoded.
    if (clip->frames_ > 0)
      clip->encoded_ = std::make_shared<const std::vector<unsigned char>>(std::move(*bytes));
    return clip;
  }
  std::string why;
  auto decoded = DecodeWav(*bytes, why);
  if (!decoded) {
    Log::Error("Audio clip unreadable: " + path.string() + ": " + why);
    return clip;
  }
  clip->sampleRate_ = decoded->sampleRate;
  clip->channels_ = decoded->channels;
  clip->samples_ = std::move(decoded->samples);
  // DecodeWav accepts only 1 or 2 channels, so the divisor is never zero.
  clip->frames_ = clip->samples_.size() / static_cast<size_t>(clip->channels_);
  return clip;
}

const std::vector<int16_t>& AudioClip::samples() const {
  // Threads asking at once wait for a single decode, and later calls return the same vector
  // unchanged. For a clip without encoded bytes this does nothing.
  std::call_once(decodeOnce_, [this] {
    if (!encoded_) return;
    samples_ = DecodeVorbis(*encoded_);
    const size_t expected = frames_ * static_cast<size_t>(channels_);
    if (samples_.size() != expected) {
      Log::Error("Audio clip '" + name_ + "' decodes to " + std::to_string(samples_.size()) +
                 " samples, not " + std::to_string(expected));
      samples_.resize(expected);  // the length others were told stays true
    }
    // Frees the compressed copy and makes decoded() true; a player that took the pointer earlier
    // keeps its bytes alive through its own share.
    encoded_.reset();
  });
  return samples_;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int sampleRate,
                                    int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  clip->channels_ = channels > 0 ? channels : 1;
  // Drops a trailing partial frame, as the WAV path does, so that samples always equal frames
  // times channels.
  samples.resize(samples.size() - samples.size() % clip->channels_);
  clip->samples_ = std::move(samples);
  clip->frames_ = clip->samples_.size() / static_cast<size_t>(clip->channels_);
  return clip;
}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0.0f;
}

}  // namespace engine
