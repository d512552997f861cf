#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct VorbisInfo {
  int sampleRate = 0;
  int channels = 0;
  size_t frames = 0;
};

// Reads only an Ogg Vorbis stream's headers and its length; nothing when it is not one.
std::optional<VorbisInfo> ProbeVorbis(const std::vector<unsigned char>& bytes);
// Decodes the whole stream to interleaved 16-bit samples; empty on failure.
std::vector<int16_t> DecodeVorbis(const std::vector<unsigned char>& bytes);

}  // namespace engine
