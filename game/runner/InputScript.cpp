/*
 * Loads a script of timed steps and plays it into the input system. Load swaps in the new steps
 * and rewinds only when the whole text parses, so a bad script leaves the old one in place.
 * OnEndOfFrame then pushes the steps that are due and moves next_ forward; it stops at the first
 * that is not, which is why the steps must be in time order.
 */
#include "game/runner/InputScript.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/DrawList2D.h"

namespace game {

bool InputScript::Load(const std::string& text, std::string& error) {
  std::vector<Step> steps;
  if (!Parse(text, steps, error)) return false;
  steps_ = std::move(steps);
  next_ = 0;
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
  // A script is a few lines a second of play; the bound only stops a device or a huge file.
  constexpr std::size_t kMaxBytes = 16u << 20;
  const engine::RegularFile::Content file = engine::RegularFile::Read(path, kMaxBytes);
  switch (file.outcome) {
    case engine::RegularFile::Outcome::Missing:
      error = "cannot read " + path + ": no such file";
      return false;
    case engine::RegularFile::Outcome::Unreadable:
      error = file.folder ? path + " is a folder, not an input script"
                          : "cannot read " + path + ": " + file.why;
      return false;
    case engine::RegularFile::Outcome::TooLarge:
      error = "cannot read " + path + ": " + file.why;
      return false;
    case engine::RegularFile::Outcome::Read:
      break;
  }
  if (!Load(file.text, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void InputScript::OnEndOfFrame() {
  engine::Input& input = world_.GetSystem<engine::Input>();
  const glm::vec2 screen = world_.GetSystem<engine::Overlay2D>().screenSize;
  // The 1e-9 lets a step through when rounding leaves the clock a hair short of its time.
  while (next_ < steps_.size() && steps_[next_].time <= engine::Time::unscaledTime + 1e-9) {
    const Step& s = steps_[next_++];
    if (s.isKey) {
      input.PushKey(s.key, s.keyDown);
      continue;
    }
    engine::PointerEvent e;
    e.phase = s.phase;
    // A negative x marks a step without a position, which takes the place of pointer 0. Otherwise
    // 0.5, 0.5 on a 540x960 screen becomes 270, 480.
    e.position = s.x < 0.0f ? input.PointerPosition(0) : glm::vec2(s.x * screen.x, s.y * screen.y);
    input.PushPointer(e);
  }
}

}  // namespace game
