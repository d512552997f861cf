#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded sound: 16-bit PCM samples, interleaved when there is more than one channel.
// Clips are shared and immutable; an empty clip (a file that could not be read) plays nothing.
class AudioClip {
 public:
  // Reads a PCM WAV file (8 or 16 bit, any rate, mono or stereo). A missing or unreadable file
  // logs one error line and gives an empty clip named after the file.
  static AudioClipPtr Load(const std::filesystem::path& path);
  static AudioClipPtr FromSamples(std::string name, std::vector<int16_t> samples, int sampleRate,
                                  int channels = 1);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  float length() const;  // seconds
  bool empty() const { return samples_.empty(); }

 private:
  std::string name_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  std::vector<int16_t> samples_;
};

}  // namespace engine
