#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct stb_vorbis;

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

// Decodes a stream a block at a time, so a long clip never sits decoded in memory. It gives
// exactly `frames` frames from the start to the end (a stream shorter than that is padded with
// silence, a longer one cut), the same samples DecodeVorbis gives.
class VorbisStream {
 public:
  VorbisStream(std::shared_ptr<const std::vector<unsigned char>> bytes, size_t frames);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool ok() const { return decoder_ != nullptr; }
  int channels() const { return channels_; }
  // Writes up to `frames` interleaved frames into `out`; returns how many (0 at the end).
  size_t Read(int16_t* out, size_t frames);
  // Back to the first frame; false when the stream cannot go back.
  bool Rewind();

 private:
  std::shared_ptr<const std::vector<unsigned char>> bytes_;
  stb_vorbis* decoder_ = nullptr;
  int channels_ = 0;
  size_t frames_ = 0;
  size_t position_ = 0;
  bool dry_ = false;  // the decoder has nothing more before the end: silence fills in
};

}  // namespace engine
