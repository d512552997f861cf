// The first game frame of music on the device mixer (no device: the frame's samples are pulled as
// the device would). Streamed, as the game plays it: the voice starts and one frame's block is
// decoded. Decoded whole first, as a short effect is: the whole clip's decode and conversion land
// in that frame. `heap_MiB` is what the heap holds for the playing clip. Last, the first play of
// the longest effect (3.4 s).

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"

namespace {

constexpr size_t kFrameSamples = 44100 / 60 * 2;

double HeapMiB() {
#if defined(__GLIBC__)
  return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#else
  return 0.0;
#endif
}

template <class Play>
void FirstMusicFrame(benchmark::State& state, Play play) {
  std::vector<int16_t> out(kFrameSamples);
  double heap = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto backend = engine::MixerAudioBackend::Offline(44100, 2);
    engine::AudioClipPtr clip = engine::AudioClip::Load("audio/music_run_1.ogg");
    const double before = HeapMiB();
    state.ResumeTiming();
    play(*backend, clip);
    backend->Render(out.data(), out.size());
    state.PauseTiming();
    heap = HeapMiB() - before;
    backend.reset();
    state.ResumeTiming();
  }
  state.counters["heap_MiB"] = heap;
}

engine::AudioEvent Looping() {
  engine::AudioEvent start;
  start.loop = true;
  return start;
}

void BM_MusicFirstFrameStreamed(benchmark::State& state) {
  FirstMusicFrame(state, [](engine::MixerAudioBackend& backend, const engine::AudioClipPtr& clip) {
    benchmark::DoNotOptimize(backend.Start(clip, Looping()));
  });
}
BENCHMARK(BM_MusicFirstFrameStreamed)->Unit(benchmark::kMillisecond);

void BM_MusicFirstFrameDecodedWhole(benchmark::State& state) {
  FirstMusicFrame(state, [](engine::MixerAudioBackend& backend, const engine::AudioClipPtr& clip) {
    const engine::AudioClipPtr pcm = engine::AudioClip::FromSamples(
        clip->name(), clip->samples(), clip->sampleRate(), clip->channels());
    benchmark::DoNotOptimize(backend.Start(pcm, Looping()));
  });
}
BENCHMARK(BM_MusicFirstFrameDecodedWhole)->Unit(benchmark::kMillisecond);

// A steady frame of streamed music: one frame's block decoded and converted.
void BM_MusicStreamedFrame(benchmark::State& state) {
  auto backend = engine::MixerAudioBackend::Offline(44100, 2);
  const engine::AudioClipPtr clip = engine::AudioClip::Load("audio/music_run_1.ogg");
  backend->Start(clip, Looping());
  std::vector<int16_t> out(kFrameSamples);
  for (auto _ : state) backend->Render(out.data(), out.size());
}
BENCHMARK(BM_MusicStreamedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// An effect's first play, converted whole then (0), or ahead on the backend's thread as the game
// asks for its effects (1).
void BM_EffectFirstPlay(benchmark::State& state) {
  std::vector<int16_t> out(kFrameSamples);
  for (auto _ : state) {
    state.PauseTiming();
    auto backend = engine::MixerAudioBackend::Offline(44100, 2);
    const engine::AudioClipPtr clip = engine::AudioClip::Load("audio/boss_spawn.ogg");
    if (state.range(0) == 1) {
      backend->Prepare(clip);
      while (!backend->IsPrepared(clip)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(backend->Start(clip, engine::AudioEvent{}));
    backend->Render(out.data(), out.size());
    state.PauseTiming();
    backend.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EffectFirstPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
