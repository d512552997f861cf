// A runner input script of any bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/runner/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<game::InputScript::Step> steps;
  std::string error;
  const bool ok = game::InputScript::Parse(text, steps, error);
  if (ok != error.empty() || (!ok && !steps.empty())) __builtin_trap();
  double last = 0.0;
  for (const game::InputScript::Step& s : steps) {
    // Every step is due at a real time, in order, and points inside the window.
    if (!std::isfinite(s.time) || s.time < last) __builtin_trap();
    if (!s.isKey && s.x >= 0.0f && !(s.x <= 1.0f && s.y >= 0.0f && s.y <= 1.0f)) __builtin_trap();
    last = s.time;
  }
  return 0;
}
