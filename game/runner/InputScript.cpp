/*
 * Replays a parsed list of timed input steps into the engine's input. Load swaps in a whole new
 * list and rewinds next_, and OnEndOfFrame then moves next_ through it as real time passes.
 */
#include "game/runner/InputScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"

namespace game {

bool InputScript::Load(const std::string& text, std::string& error) {
  // Parsed into a local list, so a malformed text leaves the script already loaded and its
  // progress untouched.
  std::vector<Step> steps;
  if (!Parse(text, steps, error)) return false;
  steps_ = std::move(steps);
  next_ = 0;
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // Checked first because on some platforms a folder opens as a stream without an error.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + " is a folder, not an input script";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!Load(text.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void InputScript::OnEndOfFrame() {
  engine::Input& input = world_.GetSystem<engine::Input>();
  const glm::vec2 screen = world_.GetSystem<engine::Overlay2D>().screenSize;
  while (next_ < steps_.size() && steps_[next_].time <= engine::Time::unscaledTime + 1e-9) {
    const Step& s = steps_[next_++];
    if (s.isKey) {
      input.PushKey(s.key, s.keyDown);
      continue;
    }
    engine::PointerEvent e;
    e.phase = s.phase;
    // A negative x marks a step without a position of its own, which happens where the pointer
    // already is.
    e.position = s.x < 0.0f ? input.PointerPosition(0) : glm::vec2(s.x * screen.x, s.y * screen.y);
    input.PushPointer(e);
  }
}

}  // namespace game
