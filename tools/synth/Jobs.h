#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

// One file to generate.
struct Job {
  std::string name;  // file stem under the output folder
  int sampleRate = 44100;
  bool loop = false;
  std::function<Buffer()> make;
};

std::vector<Job> EffectJobs();
std::vector<Job> MusicJobs();

}  // namespace synth
