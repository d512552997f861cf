#pragma once

#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/platform/Input.h"

namespace game {

// Scripted pointer and key input for headless runs and tests, one step a line:
//
//   <seconds> tap [x y]          press and release (x, y as fractions of the window)
//   <seconds> swipe left|right|up|down
//   <seconds> down x y | move x y | up
//   <seconds> key <Left|Right|Up|Down|A|D|W|S|Space|Escape|Enter|Back|Start> [down|up|tap]
//
// Seconds are real time since the start. Blank lines and lines starting with # are skipped.
class InputScript : public engine::System {
 public:
  struct Step {
    double time = 0.0;
    bool isKey = false;
    engine::Key key = engine::Key::Unknown;
    bool keyDown = true;
    engine::PointerPhase phase = engine::PointerPhase::Down;
    float x = 0.5f;  // fractions of the window
    float y = 0.5f;
  };

  explicit InputScript(engine::World& world) : System(world) {}

  // Returns false with `error` naming the line when the text is malformed; nothing is loaded.
  bool Load(const std::string& text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  // The parser alone, without a world (fuzzing and tools): `steps` in time order.
  static bool Parse(const std::string& text, std::vector<Step>& steps, std::string& error);
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<Step>& steps() const { return steps_; }

  // Feeds the steps that are due, so the next frame's input phase sees them.
  void OnEndOfFrame() override;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace game
