/*
 * Reads Ogg Vorbis data held in memory in three ways: a probe of the container alone, a decode of
 * everything at once, and a stream that decodes on demand. The stream trusts the frame count it is
 * given over what the decoder yields, so its length stays fixed however the data ends.
 */
#include "engine/audio/VorbisDecode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// The decoder's own macros stay inside this file.
#include <stb_vorbis.h>

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;  // before the segment table

// Starts from the highest byte, so 44 AC 00 00 in hex gives 0xAC44 = 44100. At most 8 bytes fit.
uint64_t ReadLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The size is checked first, so a caller may pass any offset near the end.
bool PageAt(const std::vector<unsigned char>& bytes, size_t at) {
  return at + kPageHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0 &&
         bytes[at + 4] == 0;
}

}  // namespace

// Only the container is read: the identification header for rate and channels, and the last
// page's granule position for the length. Setting up the decoder would cost far more.
std::optional<VorbisInfo> ProbeVorbis(const std::vector<unsigned char>& bytes) {
  if (!PageAt(bytes, 0)) return std::nullopt;
  // Byte 26 counts the segment table's entries, one byte each, so with one segment the first
  // packet starts at 28.
  const size_t segments = bytes[26];
  const size_t body = kPageHeader + segments;
  // The 16 bytes reach to the end of the rate: type 1, name 6, version 4, channels 1, rate 4.
  if (segments == 0 || body + 16 > bytes.size() || bytes[body] != 1 ||
      std::memcmp(bytes.data() + body + 1, "vorbis", 6) != 0) {
    return std::nullopt;
  }
  VorbisInfo out;
  out.channels = bytes[body + 11];
  out.sampleRate = static_cast<int>(ReadLE(bytes.data() + body + 12, 4));
  if (out.sampleRate <= 0 || out.channels < 1 || out.channels > 2) return std::nullopt;
  // The last page carries the stream's final sample position.
  for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
    if (!PageAt(bytes, at)) continue;
    const uint64_t granule = ReadLE(bytes.data() + at + 6, 8);
    if (granule == UINT64_MAX) continue;  // a page where no packet ends
    if (granule > (uint64_t{1} << 40)) return std::nullopt;
    out.frames = static_cast<size_t>(granule);
    return out;
  }
  return std::nullopt;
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
  // The decoder allocates the output with malloc and leaves it to the caller; a null pointer is
  // fine here.
  std::free(output);
  return samples;
}

// The decoder reads straight from the compressed bytes without copying them, so bytes_ has to live
// as long as it does. On any failure decoder_ ends up null and ok() is false.
VorbisStream::VorbisStream(std::shared_ptr<const std::vector<unsigned char>> bytes, size_t frames)
    : bytes_(std::move(bytes)), frames_(frames) {
  if (!bytes_ || bytes_->empty() || bytes_->size() > INT_MAX) return;
  int error = 0;
  decoder_ =
      stb_vorbis_open_memory(bytes_->data(), static_cast<int>(bytes_->size()), &error, nullptr);
  if (decoder_ != nullptr) channels_ = stb_vorbis_get_info(decoder_).channels;
  if (channels_ <= 0) {
    if (decoder_ != nullptr) stb_vorbis_close(decoder_);
    decoder_ = nullptr;
  }
}

VorbisStream::~VorbisStream() {
  if (decoder_ != nullptr) stb_vorbis_close(decoder_);
}

size_t VorbisStream::Read(int16_t* out, size_t frames) {
  if (decoder_ == nullptr) return 0;
  // position_ never passes frames_, so the difference cannot wrap.
  const size_t want = std::min(frames, frames_ - position_);
  size_t got = 0;
  while (!dry_ && got < want) {
    const size_t asked = std::min<size_t>(want - got, 4096);
    const int n = stb_vorbis_get_samples_short_interleaved(
        decoder_, channels_, out + got * static_cast<size_t>(channels_),
        static_cast<int>(asked * static_cast<size_t>(channels_)));
    if (n <= 0) dry_ = true;
    got += static_cast<size_t>(std::max(n, 0));
  }
  // If the decoder stops at 990 of 1000 frames, the last 10 become silence and still count as
  // read.
  std::fill(out + got * static_cast<size_t>(channels_), out + want * static_cast<size_t>(channels_),
            int16_t{0});
  position_ += want;
  return want;
}

bool VorbisStream::Rewind() {
  // Position and dry_ are reset only after the seek worked, so a failed one leaves them alone.
  if (decoder_ == nullptr || stb_vorbis_seek_start(decoder_) == 0) return false;
  position_ = 0;
  dry_ = false;
  return true;
}

}  // namespace engine
