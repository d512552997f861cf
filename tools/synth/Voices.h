#pragma once

#include <functional>

#include "tools/synth/Dsp.h"

// Instrument-like pieces shared by the effects: each adds into a buffer at a start time.
namespace synth {

struct Formants {
  float f1, f2, f3;
};

namespace Vowel {
constexpr Formants A{800, 1200, 2500};
constexpr Formants E{500, 1800, 2500};
constexpr Formants I{320, 2300, 3000};
constexpr Formants O{500, 900, 2400};
constexpr Formants U{350, 800, 2300};
constexpr Formants Uh{620, 1150, 2400};
}  // namespace Vowel

// A voiced shout or grunt: a glottal buzz through three formants, with breath and growl.
struct VoiceShape {
  float seconds = 0.3f;
  std::function<float(float)> pitch;  // Hz over normalised time 0..1
  Formants from = Vowel::A;
  Formants to = Vowel::A;
  float attack = 0.02f;
  float release = 0.08f;  // fade at the end
  float breath = 0.15f;   // noise mixed into the buzz
  float growl = 0.0f;     // amplitude roughness, 0..1
  float growlHz = 35.0f;
  float formantShift = 1.0f;  // >1 smaller throat, <1 bigger creature
};

void AddVoice(Buffer& b, int sr, float start, const VoiceShape& v, float gain, uint64_t seed);

// FM bell: `ratio` of modulator to carrier, brightness fades faster than the tone.
void AddBell(Buffer& b, int sr, float start, float hz, float gain, float decay, float ratio = 3.5f,
             float index = 2.5f);

// Band-passed noise whose centre follows `centre` (Hz over normalised time) under `env`.
void AddSweptNoise(Buffer& b, int sr, float start, float seconds,
                   const std::function<float(float)>& centre, float q,
                   const std::function<float(float)>& env, float gain, uint64_t seed);

// A pitch-dropping sine thump (kicks, impacts, booms).
void AddThump(Buffer& b, int sr, float start, float hzHigh, float hzLow, float drop, float decay,
              float gain);

// Inharmonic metal partials.
void AddMetal(Buffer& b, int sr, float start, float hz, float decay, float gain, uint64_t seed);

// Adds a reverb return (the dry signal stays).
void AddReverb(Buffer& b, int sr, float wet, float size, float damp = 0.4f);

// Low-passes the whole buffer with a fixed cutoff.
void LowPass(Buffer& b, int sr, float hz, float q = 0.707f);
void HighPass(Buffer& b, int sr, float hz, float q = 0.707f);

}  // namespace synth
