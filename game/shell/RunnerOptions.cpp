/*
 * Reads the arguments once from left to right, an option's value being the argument after it. The
 * first problem ends the parse with a message and no options; on success `error` is left as it
 * was. A repeated option keeps its last value.
 */
#include "game/shell/RunnerOptions.h"

#include <charconv>

namespace game {
namespace {

bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up: "12x" stops at the x and fails, as do an empty text and a
  // leading space or plus sign.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string RunnerOptions::Usage() {
  return "usage: runner [--headless] [--frames N] [--seed S] [--data-dir DIR] [--screenshot "
         "FILE]\n";
}

std::optional<RunnerOptions> RunnerOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& error) {
  RunnerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      // Moving i on keeps the loop from reading the value as an option. Its look is not checked,
      // so "--data-dir --headless" names a folder called --headless.
      return &args[++i];
    };
    long long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" || arg == "--seed") {
      const std::string* v = value("a number");
      if (v == nullptr) return std::nullopt;
      if (!ParseInt(*v, number) || number < 0) {
        error = arg + " needs a non-negative number, got '" + *v + "'";
        return std::nullopt;
      }
      if (arg == "--frames") {
        options.frames = static_cast<int>(number);
      } else {
        options.seed = static_cast<unsigned>(number);
      }
    } else if (arg == "--data-dir") {
      const std::string* v = value("a folder");
      if (v == nullptr) return std::nullopt;
      options.dataDir = *v;
    } else if (arg == "--screenshot") {
      const std::string* v = value("a file");
      if (v == nullptr) return std::nullopt;
      options.screenshot = *v;
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace game
