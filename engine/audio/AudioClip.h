#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Sound as 16-bit PCM samples, interleaved when there is more than one channel.
// Clips are shared and immutable; an empty clip (a file that could not be read) plays nothing.
// A compressed clip keeps its file's bytes and decodes at the first samples(): a run that never
// plays sound (headless, the silent recorder) only ever reads the headers for the length.
class AudioClip {
 public:
  // Reads an Ogg Vorbis file (by its .ogg name) or a PCM WAV file (8 or 16 bit), any rate, mono
  // or stereo. A missing or unreadable file logs one error line and gives an empty clip named
  // after the file.
  static AudioClipPtr Load(const std::filesystem::path& path);
  static AudioClipPtr FromSamples(std::string name, std::vector<int16_t> samples, int sampleRate,
                                  int channels = 1);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<int16_t>& samples() const;  // decodes a compressed clip once
  size_t frames() const { return frames_; }
  float length() const;  // seconds
  bool empty() const { return frames_ == 0; }
  bool decoded() const { return !encoded_; }
  // The compressed file, for a player that decodes as it goes; null once decoded (or for PCM).
  // Call on the thread that plays clips, as samples() may drop it.
  std::shared_ptr<const std::vector<unsigned char>> encoded() const { return encoded_; }

 private:
  std::string name_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  size_t frames_ = 0;
  mutable std::shared_ptr<const std::vector<unsigned char>> encoded_;  // until decoded
  mutable std::once_flag decodeOnce_;
  mutable std::vector<int16_t> samples_;
};

}  // namespace engine
