#pragma once

#include <filesystem>
#include <string>

#include "tools/synth/Dsp.h"

namespace synth {

// What the listen-check looks at.
struct Measures {
  float seconds = 0.0f;
  float peakDb = -120.0f;
  float rmsDb = -120.0f;
  float loudnessDb = -120.0f;  // weighted RMS (max 400 ms window for effects, mean for loops)
  float dc = 0.0f;
  float centroidHz = 0.0f;
  float topOctaveShare = 0.0f;  // energy above half Nyquist: harshness or aliasing
  float edgeJump = 0.0f;        // loops: |last - first| over the 99.9th percentile sample step;
                                // effects: the larger of |first| and |last|
  int clipped = 0;              // samples at full scale
};

Measures Measure(const Buffer& b, int sampleRate, bool loop);

// Brings an effect to the common loudness and keeps its peaks under the ceiling.
void MasterEffect(Buffer& b, int sampleRate);
// The same for a music loop (pointwise only, so the seam stays intact).
void MasterLoop(Buffer& b, int sampleRate);

// 16-bit mono PCM, written to a temporary name and renamed into place.
bool WriteWav(const std::filesystem::path& path, const Buffer& b, int sampleRate, uint64_t seed);

}  // namespace synth
