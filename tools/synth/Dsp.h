#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Small deterministic DSP building blocks: no state outside the objects, no library randomness.
namespace synth {

using Buffer = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

inline float MidiToHz(float midi) {
  return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

inline float DbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

// xorshift64*: the same numbers on every platform and compiler.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hiExclusive) {
    return hiExclusive <= lo ? lo : lo + static_cast<int>(Next() % (hiExclusive - lo));
  }

 private:
  uint64_t state_;
};

// Band-limited step correction for saw and square oscillators.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Phase accumulator with the usual waves; `inc` is frequency / sample rate.
struct Osc {
  float phase = 0.0f;

  void Advance(float inc) {
    phase += inc;
    phase -= std::floor(phase);
  }
  float Sine(float inc) {
    const float v = std::sin(kTwoPi * phase);
    Advance(inc);
    return v;
  }
  float Saw(float inc) {
    const float v = 2.0f * phase - 1.0f - PolyBlep(phase, inc);
    Advance(inc);
    return v;
  }
  float Square(float inc, float width = 0.5f) {
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, inc);
    float shifted = phase - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, inc);
    Advance(inc);
    return v;
  }
  float Triangle(float inc) {
    const float v = 4.0f * std::abs(phase - 0.5f) - 1.0f;
    Advance(inc);
    return v;
  }
};

// Topology-preserving state-variable filter (low, band and high outputs at once).
struct Svf {
  float ic1 = 0.0f;
  float ic2 = 0.0f;
  float low = 0.0f, band = 0.0f, high = 0.0f;

  void Process(float x, float cutoffHz, float q, float sampleRate) {
    cutoffHz = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    const float g = std::tan(kPi * cutoffHz / sampleRate);
    const float k = 1.0f / std::max(q, 0.05f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

// One-pole smoother / low-pass; high-pass is the input minus it.
struct OnePole {
  float z = 0.0f;
  float Low(float x, float cutoffHz, float sampleRate) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / sampleRate);
    z += a * (x - z);
    return z;
  }
  float High(float x, float cutoffHz, float sampleRate) { return x - Low(x, cutoffHz, sampleRate); }
};

// Attack then exponential decay, t in seconds from the onset.
inline float AttackDecay(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, sustain at 1 while held, then an exponential release of `release` time constant.
inline float Gate(float t, float held, float attack, float release) {
  if (t < 0.0f) return 0.0f;
  const float a = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
  if (t < held) return a;
  const float atRelease = attack > 0.0f ? std::min(held / attack, 1.0f) : 1.0f;
  return atRelease * std::exp(-(t - held) / release);
}

// A short raised-cosine fade at both ends so a clip never starts or ends on a step.
inline void FadeEdges(Buffer& b, int fadeIn, int fadeOut) {
  const int n = static_cast<int>(b.size());
  for (int i = 0; i < std::min(fadeIn, n); ++i) {
    b[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeIn));
  }
  for (int i = 0; i < std::min(fadeOut, n); ++i) {
    b[n - 1 - i] *=
        0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeOut));
  }
}

// Feedback delay line with a damped feedback path.
class Delay {
 public:
  Delay(int maxSamples) : line_(static_cast<size_t>(std::max(maxSamples, 1)) + 1, 0.0f) {}
  float Process(float x, int delaySamples, float feedback, float damp = 0.3f) {
    const size_t n = line_.size();
    const size_t read =
        (pos_ + n - static_cast<size_t>(std::clamp<int>(delaySamples, 1, n - 1))) % n;
    const float out = line_[read];
    lp_ += (1.0f - damp) * (out - lp_);
    line_[pos_] = x + lp_ * feedback;
    pos_ = (pos_ + 1) % n;
    return out;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float lp_ = 0.0f;
};

// A compact Schroeder-Moorer reverb: parallel damped combs into series all-passes.
class Reverb {
 public:
  Reverb(float sampleRate, float size = 0.8f, float damp = 0.35f) : damp_(damp) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int kPasses[] = {556, 441, 341};
    const float scale = sampleRate / 44100.0f;
    for (int len : kCombs) combs_.push_back({Buffer(static_cast<size_t>(len * scale), 0.0f)});
    for (int len : kPasses) passes_.push_back({Buffer(static_cast<size_t>(len * scale), 0.0f)});
    feedback_ = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
  }

  float Process(float x) {
    float sum = 0.0f;
    for (Line& c : combs_) {
      const float out = c.data[c.pos];
      c.store = out * (1.0f - damp_) + c.store * damp_;
      c.data[c.pos] = x + c.store * feedback_;
      c.pos = (c.pos + 1) % c.data.size();
      sum += out;
    }
    sum *= 1.0f / static_cast<float>(combs_.size());
    for (Line& a : passes_) {
      const float buffered = a.data[a.pos];
      const float out = buffered - sum;
      a.data[a.pos] = sum + buffered * 0.5f;
      a.pos = (a.pos + 1) % a.data.size();
      sum = out;
    }
    return sum;
  }

 private:
  struct Line {
    Buffer data;
    size_t pos = 0;
    float store = 0.0f;
  };
  std::vector<Line> combs_;
  std::vector<Line> passes_;
  float feedback_;
  float damp_;
};

// Smooth saturation that leaves small signals untouched.
inline float Saturate(float x, float drive) {
  return std::tanh(x * drive) / std::tanh(drive);
}

}  // namespace synth
