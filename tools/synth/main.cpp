// Writes every sound and music clip of the game as WAV files, the same bytes on every run, and a
// manifest with the listen-check measures (peak, loudness, seam, spectrum) of each clip.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/Jobs.h"
#include "tools/synth/Mastering.h"

namespace {

struct Result {
  synth::Measures measures;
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
      results[i].written = synth::WriteWav(folder / (job.name + ".wav"), b, job.sampleRate, i + 1);
    }
  };
  const unsigned count =
      std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), jobs.size()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
}

std::string Row(const synth::Job& job, const synth::Measures& m) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-18s %6.2f s %5d Hz  peak %6.1f dB  rms %6.1f dB  loud %6.1f dB"
                "  edge %6.3f  centroid %5.0f Hz  top %5.3f  clipped %d",
                job.name.c_str(), m.seconds, job.sampleRate, m.peakDb, m.rmsDb, m.loudnessDb,
                m.edgeJump, m.centroidHz, m.topOctaveShare, m.clipped);
  return line;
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
      std::fprintf(stderr, "synth: cannot write %s.wav\n", jobs[i].name.c_str());
      ok = false;
    }
    manifest << Row(jobs[i], results[i].measures) << '\n';
    if (report) std::printf("%s\n", Row(jobs[i], results[i].measures).c_str());
  }
  std::printf("synth: %zu clips in %.2f s -> %s\n", jobs.size(), seconds, folder.string().c_str());
  if (!ok || !manifest) {
    manifest.close();
    std::filesystem::remove(folder / "manifest.txt", error);  // so the build tries again
    return 1;
  }
  return 0;
}
