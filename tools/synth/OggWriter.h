#pragma once

#include <filesystem>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

// Mono Ogg Vorbis at the given quality (-0.1 .. 1), written to a temporary name and renamed into
// place. The same buffer gives the same bytes on every run.
bool WriteOgg(const std::filesystem::path& path, const Buffer& b, int sampleRate, float quality);

// Decodes a file written by WriteOgg back to floats; empty when it cannot be read.
Buffer ReadOgg(const std::filesystem::path& path);

}  // namespace synth
