#include "engine/platform/WebDevice.h"

#if defined(__EMSCRIPTEN__)

#include <string>

#include <emscripten.h>

#include "engine/core/Log.h"

namespace engine {

int WebDevice::ReportedCores() {
  return EM_ASM_INT({ return navigator.hardwareConcurrency | 0; });
}

int WebDevice::ReportedMemoryMB() {
  return EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
}

int WebDevice::processorFrequencyMHz() const {
  return ReportedCores() >= kFastCores ? kFastProcessorMHz : kSlowProcessorMHz;
}

int WebDevice::systemMemoryMB() const {
  const int mb = ReportedMemoryMB();
  return mb > 0 ? mb : kFallbackSystemMemoryMB;
}

bool WebDevice::isInternetReachable() const {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

void WebDevice::Vibrate() {
  if (EM_ASM_INT({ return navigator.vibrate && navigator.vibrate(60) ? 1 : 0; }) == 0) {
    Log::Info("Vibrate");
  }
}

bool WebDevice::OpenUrl(std::string_view url) {
  if (!IsSafeStoreUrl(url)) {
    Log::Error("Refused to open a page that is not a store or https address");
    return false;
  }
  const std::string address(url);
  // A new tab that cannot reach back into the game's page (with noopener the browser hands no
  // window back, so there is nothing to check).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, address.c_str());
  return true;
}

void WebDevice::Quit() {
  Log::Info("A page cannot close its own tab; the game stays open");
}

}  // namespace engine

#endif
