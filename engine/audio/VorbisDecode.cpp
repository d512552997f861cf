#include "engine/audio/VorbisDecode.h"

#include <climits>
#include <cstdlib>

// The decoder's own macros stay inside this file.
#include <stb_vorbis.h>

namespace engine {

std::optional<VorbisInfo> ProbeVorbis(const std::vector<unsigned char>& bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
  int error = 0;
  stb_vorbis* v =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (v == nullptr) return std::nullopt;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  VorbisInfo out;
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.channels = info.channels;
  out.frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (out.sampleRate <= 0 || out.channels < 1 || out.channels > 2) return std::nullopt;
  return out;
}

std::vector<int16_t> DecodeVorbis(const std::vector<unsigned char>& bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &rate, &output);
  std::vector<int16_t> samples;
  if (frames > 0 && output != nullptr && channels > 0) {
    samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  }
  std::free(output);
  return samples;
}

}  // namespace engine
