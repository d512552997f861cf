/*
 * Holds the process-wide current device and the address check that implementations share. The
 * installed pointer is not owned: whoever installs a device must keep it alive until another, or
 * nullptr, takes its place.
 */
#include "engine/platform/Device.h"

#include <array>

#include "engine/platform/DesktopDevice.h"

namespace engine {

namespace {
Device* gInstalled = nullptr;
}  // namespace

Device& Device::Current() {
  if (gInstalled != nullptr) return *gInstalled;
  static DesktopDevice fallback;
  return fallback;
}

void Device::Install(Device* device) {
  gInstalled = device;
}

bool Device::IsSafeStoreUrl(std::string_view url) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"https://", "market://",
                                                               "itms-apps://"};
  if (url.size() > 2048) return false;
  bool schemeOk = false;
  for (std::string_view scheme : kSchemes) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) schemeOk = true;
  }
  if (!schemeOk) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' ||
        c == '`') {
      return false;
    }
  }
  return true;
}

}  // namespace engine
