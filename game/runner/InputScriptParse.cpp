/*
 * Turns the text of an input script into a list of timed steps. Parse hands each line that is
 * neither blank nor a '#' comment to ParseLine, which splits it on white space into a time, an
 * action and its arguments. One line can give several steps, because a tap, a swipe and a key tap
 * are spread over time. The list is sorted once the whole text is read, so lines may stand in any
 * order. The first bad line ends the parse with an empty list and a message carrying its line
 * number.
 */
#include "game/runner/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <system_error>

namespace game {
namespace {

constexpr double kSwipeStepSeconds = 1.0 / 60.0;
constexpr float kSwipeStep = 0.12f;  // of the window per step: far beyond the hero's threshold

// Names match exactly, case included. A name outside the table gives Unknown, which the key action
// turns into an error.
engine::Key KeyNamed(const std::string& name) {
  static const std::map<std::string, engine::Key> keys = {
      {"Left", engine::Key::Left},     {"Right", engine::Key::Right}, {"Up", engine::Key::Up},
      {"Down", engine::Key::Down},     {"A", engine::Key::A},         {"D", engine::Key::D},
      {"W", engine::Key::W},           {"S", engine::Key::S},         {"Space", engine::Key::Space},
      {"Escape", engine::Key::Escape}, {"Enter", engine::Key::Enter}, {"Back", engine::Key::Back},
      {"Start", engine::Key::Start}};
  const auto it = keys.find(name);
  return it == keys.end() ? engine::Key::Unknown : it->second;
}

using Step = InputScript::Step;

Step PointerStep(double t, engine::PointerPhase phase, float x, float y) {
  Step s;
  s.time = t;
  s.phase = phase;
  s.x = x;
  s.y = y;
  return s;
}

// A finite number filling the whole token; the stream operators would take a prefix of it.
bool Number(const std::string& token, double& out) {
  // from_chars reads "0.5s" as 0.5 and stops at the 's', so comparing stop with the end is what
  // refuses it. It also accepts "inf" and "nan", hence the isfinite test.
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, out);
  return !token.empty() && error == std::errc() && stop == end && std::isfinite(out);
}

// Steps are appended only after every check of the action has passed, so on false `out` is as it
// was and `why` holds the reason.
bool ParseLine(const std::string& line, std::vector<Step>& out, std::string& why) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  double t = 0.0;
  if (words.size() < 2 || !Number(words[0], t) || t < 0.0) {
    why = "expected '<seconds> <action>'";
    return false;
  }
  const std::string& action = words[1];
  const std::vector<std::string> rest(words.begin() + 2, words.end());
  auto tooMany = [&](size_t allowed) {
    if (rest.size() <= allowed) return false;
    why = "unexpected '" + rest[allowed] + "' after " + action;
    return true;
  };
  using engine::PointerPhase;
  if (action == "tap" || action == "down" || action == "move") {
    // A bare "tap" hits the centre of the window; down and move must name their point.
    double x = 0.5, y = 0.5;
    if (rest.empty() && action != "tap") {
      why = action + " needs x y";
      return false;
    }
    if (!rest.empty() && (rest.size() < 2 || !Number(rest[0], x) || !Number(rest[1], y) ||
                          x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)) {
      why = "x and y are fractions of the window (0..1)";
      return false;
    }
    if (tooMany(2)) return false;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (action == "tap") {
      out.push_back(PointerStep(t, PointerPhase::Down, fx, fy));
      out.push_back(PointerStep(t + kSwipeStepSeconds, PointerPhase::Up, fx, fy));
    } else {
      out.push_back(
          PointerStep(t, action == "down" ? PointerPhase::Down : PointerPhase::Move, fx, fy));
    }
    return true;
  }
  if (action == "up") {
    if (tooMany(0)) return false;
    // An up takes no point, and -1 lies outside the 0..1 range the other actions accept.
    out.push_back(PointerStep(t, PointerPhase::Up, -1.0f, -1.0f));
    return true;
  }
  if (action == "swipe") {
    const std::string dir = rest.empty() ? "" : rest[0];
    float dx = 0.0f, dy = 0.0f;
    if (dir == "left")
      dx = -kSwipeStep;
    else if (dir == "right")
      dx = kSwipeStep;
    else if (dir == "up")
      dy = -kSwipeStep;
    else if (dir == "down")
      dy = kSwipeStep;
    else {
      why = "swipe needs left, right, up or down";
      return false;
    }
    if (tooMany(1)) return false;
    // "1.0 swipe right" presses at (0.5, 0.6), moves to x 0.62 and 0.74 one and two steps later,
    // and lifts at 0.74 on the third, at 1.05 s. Y grows downwards, so "up" goes 0.6, 0.48, 0.36.
    float x = 0.5f, y = 0.6f;
    out.push_back(PointerStep(t, PointerPhase::Down, x, y));
    for (int i = 1; i <= 2; ++i) {
      x += dx;
      y += dy;
      out.push_back(PointerStep(t + i * kSwipeStepSeconds, PointerPhase::Move, x, y));
    }
    out.push_back(PointerStep(t + 3 * kSwipeStepSeconds, PointerPhase::Up, x, y));
    return true;
  }
  if (action == "key") {
    const std::string name = rest.empty() ? "" : rest[0];
    const std::string state = rest.size() < 2 ? "tap" : rest[1];
    // No branch below sets keyDown to true, so a press relies on the default of Step.
    Step s;
    s.time = t;
    s.isKey = true;
    s.key = KeyNamed(name);
    if (s.key == engine::Key::Unknown) {
      why = "unknown key '" + name + "'";
      return false;
    }
    if (state != "tap" && state != "down" && state != "up") {
      why = "key state '" + state + "' is not down, up or tap";
      return false;
    }
    if (tooMany(2)) return false;
    if (state == "up") s.keyDown = false;
    out.push_back(s);
    if (state == "tap") {
      // The press was copied into the list, so the same Step can be changed into its release.
      s.time = t + kSwipeStepSeconds;
      s.keyDown = false;
      out.push_back(s);
    }
    return true;
  }
  why = "unknown action '" + action + "'";
  return false;
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::vector<Step>& steps, std::string& error) {
  steps.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // '\r' counts as blank, so an empty line of a file with Windows line ends is skipped too.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    if (!ParseLine(line, steps, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      steps.clear();
      return false;
    }
  }
  // Steps of different lines can interleave, as when a key falls in the middle of a swipe. The
  // sort is stable so that steps with equal times keep the order of the script.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.time < b.time; });
  return true;
}

}  // namespace game
