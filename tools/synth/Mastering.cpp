/*
 * Brings a rendered buffer to a common loudness, measures buffers and writes them as 16-bit WAV.
 * Effects and loops share one path: remove the DC offset, find a gain from the weighted loudness,
 * then bend the peaks under a ceiling. Effects also get faded edges, which a loop must not have
 * because its end runs into its start. Measuring leaves the buffer unchanged, so it describes a
 * mastered sound only when it runs after mastering. No state is kept between calls.
 */
#include "tools/synth/Mastering.h"

#include <complex>
#include <cstdio>
#include <fstream>

namespace synth {
namespace {

constexpr float kCeiling = 0.891f;  // -1 dBFS
// Samples up to this level pass unchanged. It must stay below kCeiling, since the difference is a
// divisor in Knee.
constexpr float kKnee = 0.6f;
constexpr float kEffectLoudnessDb = -15.0f;
constexpr float kLoopLoudnessDb = -17.0f;

float ToDb(float v) {
  // The floor turns silence into -120 dB instead of minus infinity.
  return 20.0f * std::log10(std::max(v, 1e-6f));
}

// Rough loudness weighting: the ear cares little for the deep bass.
Buffer Weighted(const Buffer& b, int sampleRate) {
  Buffer w(b.size());
  OnePole hp;
  for (size_t i = 0; i < b.size(); ++i) w[i] = hp.High(b[i], 120.0f, sampleRate);
  return w;
}

float Loudness(const Buffer& b, int sampleRate, bool loop) {
  if (b.empty()) return -120.0f;
  const Buffer w = Weighted(b, sampleRate);
  if (loop) {
    double sum = 0.0;
    for (float v : w) sum += v * v;
    return ToDb(static_cast<float>(std::sqrt(sum / w.size())));
  }
  // An effect is judged by its loudest 0.4 s, so a long tail does not make it seem quiet. A
  // shorter clip is its own window.
  const size_t window = std::min(w.size(), static_cast<size_t>(0.4f * sampleRate));
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < w.size(); ++i) {
    // A running sum: add the new square, drop the one leaving the window. Only full windows
    // compete for best.
    sum += w[i] * w[i];
    if (i >= window) sum -= w[i - window] * w[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return ToDb(static_cast<float>(std::sqrt(std::max(best, 0.0) / window)));
}

float Knee(float x) {
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  const float span = kCeiling - kKnee;
  // The slope is 1 at the knee, so the curve joins without a corner. An input of 0.9 becomes about
  // 0.825, and larger ones approach 0.891.
  return std::copysign(kKnee + span * std::tanh((a - kKnee) / span), x);
}

void Master(Buffer& b, int sampleRate, bool loop, float targetDb) {
  float peak = 0.0f;
  double mean = 0.0;
  for (float v : b) mean += v;
  mean /= std::max<size_t>(b.size(), 1);
  for (float& v : b) {
    v -= static_cast<float>(mean);
    peak = std::max(peak, std::abs(v));
  }
  // Silence stops here, or the gain below would be enormous.
  if (peak <= 0.0f) return;
  float gain = DbToGain(targetDb - Loudness(b, sampleRate, loop));
  // Limits the peak to about 1.34 before the knee, so a clip with sharp peaks may end up quieter
  // than the target.
  gain = std::min(gain, 1.5f * kCeiling / peak);  // the knee can soften 3.5 dB, not more
  for (float& v : b) v = Knee(v * gain);
}

void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  // Puts the values in bit-reversed order so that the passes below can work in place. The length
  // must be a power of two.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const float ang = -kTwoPi / static_cast<float>(len);
    const std::complex<float> step(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1.0f, 0.0f);
      for (size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

void Spectrum(const Buffer& b, int sampleRate, Measures& m) {
  constexpr size_t kSize = 2048;
  if (b.size() < kSize) return;
  std::vector<double> power(kSize / 2, 0.0);
  const size_t frames = std::min<size_t>(32, b.size() / kSize);
  // Spreads up to 32 frames over the clip. The last starts early enough to end inside the buffer.
  const size_t stride = (b.size() - kSize) / std::max<size_t>(frames, 1);
  std::vector<std::complex<float>> a(kSize);
  for (size_t f = 0; f < frames; ++f) {
    for (size_t i = 0; i < kSize; ++i) {
      const float hann = 0.5f - 0.5f * std::cos(kTwoPi * i / (kSize - 1));
      a[i] = {b[f * stride + i] * hann, 0.0f};
    }
    Fft(a);
    for (size_t k = 0; k < kSize / 2; ++k) power[k] += std::norm(a[k]);
  }
  double total = 0.0, weighted = 0.0, top = 0.0;
  // Skips bin 0, which is DC. At 44100 Hz, top counts from bin 512, or 11025 Hz.
  for (size_t k = 1; k < kSize / 2; ++k) {
    const double hz = static_cast<double>(k) * sampleRate / kSize;
    total += power[k];
    weighted += power[k] * hz;
    if (k >= kSize / 4) top += power[k];
  }
  if (total > 0.0) {
    m.centroidHz = static_cast<float>(weighted / total);
    m.topOctaveShare = static_cast<float>(top / total);
  }
}

}  // namespace

Measures Measure(const Buffer& b, int sampleRate, bool loop) {
  Measures m;
  if (b.empty()) return m;
  m.seconds = static_cast<float>(b.size()) / sampleRate;
  double sum = 0.0, sumSq = 0.0;
  float peak = 0.0f;
  for (float v : b) {
    sum += v;
    sumSq += v * v;
    peak = std::max(peak, std::abs(v));
    if (std::abs(v) >= 32767.0f / 32768.0f) ++m.clipped;
  }
  m.peakDb = ToDb(peak);
  m.rmsDb = ToDb(static_cast<float>(std::sqrt(sumSq / b.size())));
  m.dc = static_cast<float>(sum / b.size());
  m.loudnessDb = Loudness(b, sampleRate, loop);
  if (loop) {
    std::vector<float> steps(b.size() - 1);
    for (size_t i = 1; i < b.size(); ++i) steps[i - 1] = std::abs(b[i] - b[i - 1]);
    // Typical steep steps set the scale, so a ratio near 1 means the seam is no rougher than the
    // music.
    const size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + at, steps.end());
    m.edgeJump = std::abs(b.back() - b.front()) / std::max(steps[at], 1e-6f);
  } else {
    m.edgeJump = std::max(std::abs(b.front()), std::abs(b.back()));
  }
  Spectrum(b, sampleRate, m);
  return m;
}

void MasterEffect(Buffer& b, int sampleRate) {
  Master(b, sampleRate, false, kEffectLoudnessDb);
  // Comes last because removing the offset and applying gain can move the ends away from zero.
  FadeEdges(b, 16, static_cast<int>(0.004f * sampleRate));
}

void MasterLoop(Buffer& b, int sampleRate) {
  Master(b, sampleRate, true, kLoopLoudnessDb);
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b, int sampleRate, uint64_t seed) {
  const auto put32 = [](std::ofstream& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
  };
  const auto put16 = [](std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
  };
  std::filesystem::path temp = path;
  // Appending keeps the temporary file in the same folder, so the rename replaces the target in
  // one move. The block below closes the stream first.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header gives 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // Triangular dither hides the quantisation of quiet tails.
    Rng rng(seed);
    std::vector<char> bytes(b.size() * 2);
    for (size_t i = 0; i < b.size(); ++i) {
      const float dither = (rng.Uniform() - rng.Uniform());
      // Clamped after the dither, which could otherwise push a full-scale sample past the 16-bit
      // range.
      const float v = std::clamp(b[i] * 32767.0f + dither, -32767.0f, 32767.0f);
      const auto s = static_cast<int16_t>(std::lround(v));
      bytes[2 * i] = static_cast<char>(s & 0xff);
      bytes[2 * i + 1] = static_cast<char>((s >> 8) & 0xff);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // The error_code form reports failure through the return value instead of throwing.
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  return !error;
}

}  // namespace synth
