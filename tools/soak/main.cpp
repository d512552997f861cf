// soak [--levels N] [--frames N] [--first L] [--last L] [--level-seconds S] [--tolerance KIB]
//      [--die-every N]
//
// Plays the shipped levels first..last in turn, headless, with the bot, as a player going home
// and starting the next level would, and samples the resident memory (RSS) and the allocator's
// bytes in use at the end of every level, where every level is at the same point. The first lap
// over the templates (`--warmup` levels) sets the baseline, as each template's first copy grows
// the heap to its own size; memory counts as flat when every later RSS sample stays within the
// tolerance (1 MiB) of it, and so does the heap after each level against the heap after that
// template's first play past the warm-up. The highest RSS seen mid-level (sampled every 10,000
// frames) is reported too. Runs `--levels` levels (100) or, with `--frames`, that many frames (a
// level the limit cuts short is not sampled). Exits 0 when flat, 1 when memory grew, 2 on a
// usage error. With `--die-every N` the hero dies 20 s into every Nth level and the soak goes home
// in that same frame, as a player pressing home the moment the run ends would.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/SettingsStore.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/hero/PlayerParrent.h"
#include "game/runner/AutoPlayer.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"
#include "game/ui/UIGamePlay.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the allocator has handed out and not had back: a leak shows here before it shows in RSS.
long HeapInUseKiB() {
  return static_cast<long>(mallinfo2().uordblks / 1024);
}

bool ReadNumber(const char* text, long& out) {
  const std::string s(text);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size() && out >= 0;
}

struct Options {
  long levels = 100;
  long frames = 0;  // when not 0, run this many frames instead of counting levels
  long first = 1;
  long last = 5;
  long levelSeconds = 150;  // a level that neither ends nor reaches the boss is cut here
  long toleranceKiB = 1024;
  long dieEvery = 0;
  long warmup = -1;  // -1: one lap, last - first + 1 levels
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long* target = arg == "--levels"          ? &o.levels
                   : arg == "--frames"        ? &o.frames
                   : arg == "--first"         ? &o.first
                   : arg == "--last"          ? &o.last
                   : arg == "--level-seconds" ? &o.levelSeconds
                   : arg == "--tolerance"     ? &o.toleranceKiB
                   : arg == "--die-every"     ? &o.dieEvery
                   : arg == "--warmup"        ? &o.warmup
                                              : nullptr;
    if (target == nullptr || i + 1 >= argc || !ReadNumber(argv[++i], *target)) {
      std::fprintf(stderr, "soak: bad option '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (o.first < 1 || o.last < o.first) {
    std::fprintf(stderr, "soak: --first and --last need 1 <= first <= last\n");
    return 2;
  }

  if (o.warmup < 0) o.warmup = o.last - o.first + 1;
  engine::Log::SetQuiet(true);
  if (!engine::AssetFiles::FindRoots("laneblade") || game::CountShippedLevels() < o.last) {
    std::fprintf(stderr, "soak: levels %ld..%ld are not all in the asset tree\n", o.first, o.last);
    return 2;
  }
  engine::Random::Seed(1);
  engine::SettingsStore store;  // memory only: nothing of the player's is touched
  engine::SettingsStore::Install(&store);
  store.SetInt(game::KeySave::FirstPlay, 1);
  store.SetInt(game::KeySave::IsDoneTutorial, 1);
  store.SetFloat(game::KeySave::MusicVolume, 0.6f);
  store.SetFloat(game::KeySave::SoundVolume, 1.0f);

  int levelOver = 0;  // 1 won, 2 lost, 3 reached the boss
  game::EventDispatcher::SetPostObserver(
      [&levelOver](game::EventID id, engine::Behaviour*, const std::any&) {
        if (id == game::EventID::Win) levelOver = 1;
        if (id == game::EventID::Lose) levelOver = 2;
        if (id == game::EventID::OnFightBoss && levelOver == 0) levelOver = 3;
      });

  std::vector<long> samples;  // RSS at the end of each level past the warm-up
  long midLevelPeak = 0;      // the highest RSS sampled every 10,000 frames past the warm-up
  std::map<long, std::vector<long>> heaps;  // heap after each level past the warm-up, by template
  long frame = 0, played = 0, won = 0, lost = 0, reachedBoss = 0;
  long firstLevelRss = 0;
  {
    engine::World world;
    world.GetSystem<game::AutoPlayer>();
    game::GamePlayScene::Config scene;
    scene.loadLevel = static_cast<int>(o.first);
    scene.withAudio = false;
    game::GamePlayScene::Register(world, scene);
    world.LoadSceneNow(game::GamePlayScene::kName);
    engine::FrameClock clock = engine::FrameClock::Fixed(1.0f / 60.0f);
    auto step = [&] {
      world.Frame(clock.Next());
      ++frame;
      if (frame % 10000 == 0 && played >= o.warmup)
        midLevelPeak = std::max(midLevelPeak, ResidentKiB());
    };
    const long span = o.last - o.first + 1;
    while (o.frames > 0 ? frame < o.frames : played < o.levels) {
      levelOver = 0;
      const long start = frame;
      // Past the boss's door the bot has done its part: a short stay in the arena, then home.
      long bossAt = -1;
      while (frame - start < o.levelSeconds * 60 && (o.frames == 0 || frame < o.frames)) {
        step();
        if (o.dieEvery > 0 && (played + 1) % o.dieEvery == 0 && frame - start == 20 * 60) {
          game::GamePlayManager* host = game::GamePlayManager::instance.get();
          if (host != nullptr && host->playerParrent && !host->playerParrent->isDie) {
            host->playerParrent->Die(0);
          }
        }
        if (levelOver == 3 && bossAt < 0) bossAt = frame;
        if (levelOver == 1 || levelOver == 2 || (bossAt >= 0 && frame - bossAt > 20 * 60)) break;
      }
      if (o.frames > 0 && frame >= o.frames && levelOver != 1 && levelOver != 2) break;
      ++played;
      won += levelOver == 1;
      lost += levelOver == 2;
      reachedBoss += levelOver == 3;
      const long rss = ResidentKiB();
      if (played == 1) firstLevelRss = rss;
      if (played >= o.warmup) {
        samples.push_back(rss);
        heaps[o.first + (played - 1) % span].push_back(HeapInUseKiB());
      }
      if (played % 10 == 0 || played <= 5)
        std::printf("level %ld (template %ld): frame %ld, RSS %ld KiB, heap %ld KiB, %zu objects\n",
                    played, o.first + (played - 1) % span, frame, rss, HeapInUseKiB(),
                    world.objectCount());
      // Home, with the next template, as the HUD's home button does.
      game::GamePlayManager* host = game::GamePlayManager::instance.get();
      game::UIGamePlay* hud = world.FindObjectOfType<game::UIGamePlay>();
      if (host == nullptr || hud == nullptr) {
        std::fprintf(stderr, "soak: the gameplay scene lost its host or HUD\n");
        return 1;
      }
      host->loadLevel = static_cast<int>(o.first + played % span);
      hud->BackHome();
      for (int i = 0; i < 60; ++i) step();
    }
  }
  game::EventDispatcher::SetPostObserver(nullptr);
  engine::SettingsStore::Install(nullptr);

  if (samples.empty()) {
    std::fprintf(stderr, "soak: the run ended within the warm-up; nothing to compare\n");
    return 2;
  }
  // Every sample from the end of the warm-up on, against the first of them.
  auto spread = [](const std::vector<long>& values, long& low, long& high) {
    low = *std::min_element(values.begin(), values.end());
    high = *std::max_element(values.begin(), values.end());
    return std::max(high - values.front(), values.front() - low);
  };
  long rssLow = 0, rssHigh = 0;
  const long rssSpread = spread(samples, rssLow, rssHigh);
  long heapSpread = 0;
  std::string heapLine;
  for (const auto& [level, values] : heaps) {
    long low = 0, high = 0;
    heapSpread = std::max(heapSpread, spread(values, low, high));
    // Appended piece by piece: " " + to_string trips GCC 12's -Wrestrict false alarm.
    heapLine += ' ';
    heapLine += std::to_string(level) + ": " + std::to_string(values.front()) + " -> " +
                std::to_string(values.back()) + ";";
  }
  const bool flat = rssSpread <= o.toleranceKiB && heapSpread <= o.toleranceKiB;
  std::printf("%ld levels (%ld won, %ld lost, %ld reached the boss), %ld frames\n", played, won,
              lost, reachedBoss, frame);
  std::printf(
      "RSS after level 1: %ld KiB; after the %ld-level warm-up: %ld KiB, then %ld..%ld KiB, "
      "last %ld KiB (spread %ld KiB)\n",
      firstLevelRss, o.warmup, samples.front(), rssLow, rssHigh, samples.back(), rssSpread);
  std::printf("heap in use after each template's levels, first -> last (KiB):%s spread %ld KiB\n",
              heapLine.c_str(), heapSpread);
  std::printf("highest RSS mid-level past the warm-up: %ld KiB\n", midLevelPeak);
  std::printf("%s: within %ld KiB\n", flat ? "flat" : "GREW", o.toleranceKiB);
  return flat ? 0 : 1;
}
