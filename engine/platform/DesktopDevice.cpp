#include "engine/platform/DesktopDevice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL2/SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

int ReadMaxCpuFrequencyMHz() {
  // cpufreq says kHz; without it /proc/cpuinfo has the current clock of each core.
  std::ifstream maxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  long khz = 0;
  if (maxFreq >> khz && khz > 0) return static_cast<int>(khz / 1000);
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  double best = 0.0;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    try {
      best = std::max(best, std::stod(line.substr(colon + 1)));
    } catch (const std::exception&) {
    }
  }
  return static_cast<int>(best);
}

}  // namespace

int DesktopDevice::processorFrequencyMHz() const {
  static const int mhz = ReadMaxCpuFrequencyMHz();
  return mhz > 0 ? mhz : kFallbackProcessorMHz;
}

int DesktopDevice::systemMemoryMB() const {
  const int mb = SDL_GetSystemRAM();
  return mb > 0 ? mb : kFallbackSystemMemoryMB;
}

int DesktopDevice::graphicsMemoryMB() const {
  if (reportedGraphicsMB_ >= 0) return reportedGraphicsMB_;
  // Shared-memory GPUs (and drivers that do not say) get a quarter of the system memory.
  return std::max(kFallbackGraphicsMemoryMB, systemMemoryMB() / 4);
}

bool DesktopDevice::isInternetReachable() const {
  // Reachability as phones report it: is any network interface up? No traffic is sent.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream state(entry.path() / "operstate");
    std::string text;
    if (state >> text && (text == "up" || text == "unknown")) return true;
  }
  return false;
}

void DesktopDevice::Vibrate() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(i)) {
        if (SDL_GameControllerRumble(pad, 0x6000, 0xC000, 120) == 0) return;
      }
    }
  }
  Log::Info("Vibrate");
}

bool DesktopDevice::OpenUrl(std::string_view url) {
  if (!IsSafeStoreUrl(url)) {
    Log::Error("Refused to open a page that is not a store or https address");
    return false;
  }
  // SDL hands the address to the system's opener directly, never through a shell.
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    Log::Error(std::string("Could not open page: ") + SDL_GetError());
    return false;
  }
  return true;
}

void DesktopDevice::CollectMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
