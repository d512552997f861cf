// Writes every sound and music clip of the game as Ogg Vorbis files, the same bytes on every run,
// and a manifest with the listen-check measures (peak, loudness, seam, spectrum) of each clip and
// the loudness and length of the compressed file read back, which must match the original.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/Jobs.h"
#include "tools/synth/Mastering.h"
#include "tools/synth/OggWriter.h"

namespace {

// Vorbis quality: well above where these clips' loudness or length would move.
constexpr float kQuality = 0.6f;
constexpr float kMaxLoudnessDriftDb = 0.5f;

struct Result {
  synth::Measures measures;
  synth::Measures compressed;  // of the file as the game will decode it
  bool written = false;
};

void Run(const std::vector<synth::Job>& jobs, std::vector<Result>& results,
         const std::filesystem::path& folder) {
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const synth::Job& job = jobs[i];
      synth::Buffer b = job.make();
      if (job.loop) {
        synth::MasterLoop(b, job.sampleRate);
      } else {
        synth::MasterEffect(b, job.sampleRate);
      }
      results[i].measures = synth::Measure(b, job.sampleRate, job.loop);
      const std::filesystem::path file = folder / (job.name + ".ogg");
      results[i].written = synth::WriteOgg(file, b, job.sampleRate, kQuality);
      if (results[i].written) {
        results[i].compressed = synth::Measure(synth::ReadOgg(file), job.sampleRate, job.loop);
      }
    }
  };
  const unsigned count =
      std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), jobs.size()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
}

std::string Row(const synth::Job& job, const Result& r) {
  const synth::Measures& m = r.measures;
  char line[320];
  std::snprintf(line, sizeof line,
                "%-18s %6.2f s %5d Hz  peak %6.1f dB  rms %6.1f dB  loud %6.1f dB"
                "  edge %6.3f  centroid %5.0f Hz  top %5.3f  clipped %d"
                "  ogg %6.2f s loud %6.2f dB (%+5.2f)",
                job.name.c_str(), m.seconds, job.sampleRate, m.peakDb, m.rmsDb, m.loudnessDb,
                m.edgeJump, m.centroidHz, m.topOctaveShare, m.clipped, r.compressed.seconds,
                r.compressed.loudnessDb, r.compressed.loudnessDb - m.loudnessDb);
  return line;
}

// The compressed clip must sound as loud and last as long as what it was made from.
bool Faithful(const Result& r) {
  return std::abs(r.compressed.loudnessDb - r.measures.loudnessDb) <= kMaxLoudnessDriftDb &&
         std::abs(r.compressed.seconds - r.measures.seconds) < 0.001f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: synth OUTPUT_FOLDER [--report]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool report = argc > 2 && std::string(argv[2]) == "--report";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "synth: cannot create %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }

  // Clips of older builds, written uncompressed, would otherwise ship beside the new ones.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".wav") std::filesystem::remove(entry.path(), error);
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<synth::Job> jobs = synth::EffectJobs();
  for (synth::Job& job : synth::MusicJobs()) jobs.push_back(std::move(job));
  std::vector<Result> results(jobs.size());
  Run(jobs, results, folder);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool ok = true;
  std::ofstream manifest(folder / "manifest.txt", std::ios::trunc);
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!results[i].written) {
      std::fprintf(stderr, "synth: cannot write %s.ogg\n", jobs[i].name.c_str());
      ok = false;
    } else if (!Faithful(results[i])) {
      std::fprintf(stderr, "synth: %s.ogg drifts from its source: %s\n", jobs[i].name.c_str(),
                   Row(jobs[i], results[i]).c_str());
      ok = false;
    }
    manifest << Row(jobs[i], results[i]) << '\n';
    if (report) std::printf("%s\n", Row(jobs[i], results[i]).c_str());
  }
  std::printf("synth: %zu clips in %.2f s -> %s\n", jobs.size(), seconds, folder.string().c_str());
  if (!ok || !manifest) {
    manifest.close();
    std::filesystem::remove(folder / "manifest.txt", error);  // so the build tries again
    return 1;
  }
  return 0;
}
