/*
 * Synthesises sounds by adding them into a caller's buffer, and filters or reverberates a whole
 * buffer in place. The adding functions turn times into sample indices and stop at the buffer's
 * end, so it never grows and late tails are cut. Noise and detuning come from generators seeded by
 * the caller.
 */
#include "tools/synth/Voices.h"

namespace synth {
namespace {

// Truncates to a whole sample: 0.5 s at 44100 Hz gives 22050. Negative times become 0, which
// size_t can hold.
size_t Index(float t, int sr) {
  return static_cast<size_t>(std::max(t, 0.0f) * sr);
}

Formants Mix(const Formants& a, const Formants& b, float k) {
  return {a.f1 + (b.f1 - a.f1) * k, a.f2 + (b.f2 - a.f2) * k, a.f3 + (b.f3 - a.f3) * k};
}

}  // namespace

void AddVoice(Buffer& b, int sr, float start, const VoiceShape& v, float gain, uint64_t seed) {
  Rng rng(seed);
  Osc glottis;
  Osc growl;
  OnePole tilt, jitter;
  Svf f1, f2, f3;
  const size_t begin = Index(start, sr);
  const size_t count = Index(v.seconds, sr);
  for (size_t i = 0; i < count && begin + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / sr;
    const float u = t / v.seconds;
    // Low-passed noise makes the pitch drift: a filtered value of 0.1 gives 1.009. The breath
    // draws from the same generator, so reordering the draws changes the sound.
    const float wobble = 1.0f + 0.015f * jitter.Low(rng.Bipolar(), 30.0f, sr) * 6.0f;
    // pitch has no default, and calling an empty std::function throws, so callers must set it.
    const float hz = v.pitch(u) * wobble;
    float buzz = glottis.Saw(hz / sr);
    buzz = tilt.Low(buzz, 2800.0f, sr);
    float source = buzz + v.breath * rng.Bipolar();
    const float rough = 1.0f - v.growl * 0.5f * (1.0f + growl.Sine(v.growlHz / sr));
    source *= rough;
    const Formants f = Mix(v.from, v.to, u);
    const float s = v.formantShift;
    // Dividing the centre by a fixed width keeps the bandwidth constant in Hz as formants move;
    // 800 Hz gives a q of about 8.9.
    f1.Process(source, f.f1 * s, f.f1 * s / 90.0f, sr);
    f2.Process(source, f.f2 * s, f.f2 * s / 110.0f, sr);
    f3.Process(source, f.f3 * s, f.f3 * s / 150.0f, sr);
    const float voiced = f1.band + 0.55f * f2.band + 0.3f * f3.band;
    // With the default attack and release and a length of 0.3 s, the level is half at 0.01 s and
    // again at 0.26 s.
    const float env =
        std::min(t / v.attack, 1.0f) * std::clamp((v.seconds - t) / v.release, 0.0f, 1.0f);
    b[begin + i] += gain * env * voiced * 0.6f;
  }
}

void AddBell(Buffer& b, int sr, float start, float hz, float gain, float decay, float ratio,
             float index) {
  const size_t begin = Index(start, sr);
  // After seven decay times the envelope has fallen to exp(-7), about 0.001, so little is lost by
  // stopping there.
  const size_t count = Index(decay * 7.0f, sr);
  for (size_t i = 0; i < count && begin + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / sr;
    const float mod = index * std::exp(-t / (decay * 0.3f)) * std::sin(kTwoPi * hz * ratio * t);
    const float env = std::min(t / 0.002f, 1.0f) * std::exp(-t / decay);
    b[begin + i] += gain * env * std::sin(kTwoPi * hz * t + mod);
  }
}

void AddSweptNoise(Buffer& b, int sr, float start, float seconds,
                   const std::function<float(float)>& centre, float q,
                   const std::function<float(float)>& env, float gain, uint64_t seed) {
  Rng rng(seed);
  Svf filter;
  const size_t begin = Index(start, sr);
  const size_t count = Index(seconds, sr);
  for (size_t i = 0; i < count && begin + i < b.size(); ++i) {
    const float u = static_cast<float>(i) / count;
    filter.Process(rng.Bipolar(), centre(u), q, sr);
    b[begin + i] += gain * env(u) * filter.band;
  }
}

void AddThump(Buffer& b, int sr, float start, float hzHigh, float hzLow, float drop, float decay,
              float gain) {
  Osc osc;
  const size_t begin = Index(start, sr);
  const size_t count = Index(decay * 7.0f, sr);
  for (size_t i = 0; i < count && begin + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / sr;
    // With hzHigh 150, hzLow 50 and drop 0.05, the pitch is about 87 Hz after 0.05 s.
    const float hz = hzLow + (hzHigh - hzLow) * std::exp(-t / drop);
    const float env = std::min(t / 0.001f, 1.0f) * std::exp(-t / decay);
    b[begin + i] += gain * env * osc.Sine(hz / sr);
  }
}

void AddMetal(Buffer& b, int sr, float start, float hz, float decay, float gain, uint64_t seed) {
  static constexpr float kRatios[] = {1.0f, 2.32f, 3.71f, 5.12f, 6.83f, 8.9f};
  Rng rng(seed);
  for (size_t p = 0; p < std::size(kRatios); ++p) {
    const float partial = hz * kRatios[p] * rng.Range(0.985f, 1.015f);
    // Partials near half the sample rate are left out, as they could alias; at 44100 Hz the limit
    // is 19845 Hz, so an hz of 3000 loses the top two.
    if (partial > sr * 0.45f) continue;
    const float level = gain / (1.0f + 0.6f * static_cast<float>(p));
    AddBell(b, sr, start, partial, level, decay / (1.0f + 0.35f * p), 1.41f, 0.4f);
  }
}

void AddReverb(Buffer& b, int sr, float wet, float size, float damp) {
  Reverb reverb(static_cast<float>(sr), size, damp);
  OnePole hp;
  // Only the reverb's input loses its lows; the dry sample keeps them.
  for (float& v : b) v += wet * reverb.Process(hp.High(v, 200.0f, sr));
}

void LowPass(Buffer& b, int sr, float hz, float q) {
  Svf f;
  for (float& v : b) {
    f.Process(v, hz, q, sr);
    v = f.low;
  }
}

void HighPass(Buffer& b, int sr, float hz, float q) {
  Svf f;
  for (float& v : b) {
    f.Process(v, hz, q, sr);
    v = f.high;
  }
}

}  // namespace synth
