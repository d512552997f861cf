/*
 * Turns the command line into a RunnerOptions, or into an error text for the first argument that
 * is wrong. Parse walks the arguments once from left to right and gives up at the first failure,
 * so the caller gets a complete set or nothing. Values of --set are typed by ParseSetting during
 * that walk but reach the store only when ApplySettings is called. Help joins the Usage text and
 * the Options table; neither drives the parser, so a new option has to be added in all three
 * places.
 */
#include "game/runner/RunnerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/JsonGuard.h"
#include "engine/platform/SettingsStore.h"

namespace game {
namespace {

// The whole text must be the number. from_chars skips no leading spaces and takes no plus sign,
// and the ptr check refuses leftovers such as the x in "12x". Empty text and values too large for
// long long fail through ec.
bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// from_chars also reads "inf" and "nan", which isfinite refuses; "1e99" already fails as out of
// range for a float.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

std::string RunnerOptions::Usage() {
  return "usage: runner [--headless] [--frames N] [--seed S] [--data-dir DIR] [--screenshot FILE]\n"
         "              [--scene NAME] [--level N] [--set KEY=VALUE]... [--input FILE]\n"
         "              [--trace FILE] [--autoplay] [--reaction MS] [--no-video] [--quality 0-6]\n"
         "              [--panel NAME] [--window WxH] [--safe-area L,T,R,B] [--watch-replay]\n"
         "              [--stats] [--overlay] [--log-analytics] [--help]\n"
         "F11 switches between a window and full screen; F3 shows or hides the figures overlay.\n";
}

// Built on the first call and shared from then on, so callers may keep the reference.
const std::vector<RunnerOptions::OptionHelp>& RunnerOptions::Options() {
  static const std::vector<OptionHelp> options = {
      {"--headless", "", "no window; a fixed 1/60 s step (60 frames unless --frames)"},
      {"--frames", "N", "stop after N frames"},
      {"--seed", "S", "seed of the random generator, so a run repeats (default 1)"},
      {"--data-dir", "DIR", "where the settings and analytics files live"},
      {"--screenshot", "FILE", "write the last frame as a PNG"},
      {"--scene", "NAME", "start another scene (Loading, the default, or GamePlay)"},
      {"--level", "N", "play level template N whatever the saved progress says"},
      {"--set", "KEY=VALUE", "write a setting before play (int, else float, else text)"},
      {"--input", "FILE", "replay scripted taps, swipes and keys from FILE"},
      {"--trace", "FILE", "write every event, sound and setting as JSON lines"},
      {"--autoplay", "", "a bot plays as a player would"},
      {"--reaction", "MS", "the bot's reaction time, 0 to 2000 ms (default 0)"},
      {"--no-video", "", "the bot turns down the win panel's video"},
      {"--watch-replay", "", "open the death replay on each lose panel"},
      {"--quality", "N", "pin the rendering quality, 0 (best) to 6 (cheapest)"},
      {"--panel", "NAME", "open the panel UI/NAME over the before-play screen"},
      {"--window", "WxH", "the window's size (default 540x960)"},
      {"--safe-area", "L,T,R,B", "stand-in insets in pixels for a notch and rounded corners"},
      {"--stats", "", "print frame times, counts and peak memory at exit"},
      {"--overlay", "", "show the figures overlay from the first frame"},
      {"--log-analytics", "", "also log each analytics record as an information line"},
      {"--help", "", "print this help and exit"},
  };
  return options;
}

std::string RunnerOptions::Help() {
  std::string text = Usage() + "\nOptions:\n";
  // The texts start at column 26: "  --frames N" has 12 characters and gets 14 spaces. A head
  // longer than 24 would still get two spaces, with its text starting further right.
  for (const OptionHelp& o : Options()) {
    std::string head = "  ";
    head += o.name;
    if (*o.value != '\0') (head += ' ') += o.value;
    // One line each, the texts in one column as GNU tools print them.
    head.resize(std::max<size_t>(head.size() + 2, 26), ' ');
    text += head + o.text + "\n";
  }
  return text;
}

// Splits at the first '=', so the value may contain more of them: "a=b=c" gives the key "a" and
// the text "b=c". A missing '=' or an empty key gives nothing, while an empty value is accepted as
// text.
std::optional<RunnerOptions::Setting> RunnerOptions::ParseSetting(const std::string& text) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  Setting setting;
  setting.key = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  long long whole = 0;
  float real = 0.0f;
  // The types are tried from narrow to wide. "007" becomes the int 7, "1.5" a float and "1.5x"
  // stays text; "3000000000" does not fit 32 bits, so it falls through and is stored as a float.
  if (ParseInt(value, whole) && whole >= INT32_MIN && whole <= INT32_MAX) {
    setting.value = static_cast<int>(whole);
  } else if (ParseFloat(value, real)) {
    setting.value = real;
  } else {
    setting.value = value;
  }
  return setting;
}

// Settings are written in command-line order, so for a key given twice the later value is written
// last. The variant's type picks the setter; std::get cannot throw here because int and float have
// been ruled out.
void RunnerOptions::ApplySettings(engine::SettingsStore& store) const {
  for (const Setting& s : settings) {
    if (const int* i = std::get_if<int>(&s.value)) {
      store.SetInt(s.key, *i);
    } else if (const float* f = std::get_if<float>(&s.value)) {
      store.SetFloat(s.key, *f);
    } else {
      store.SetString(s.key, std::get<std::string>(s.value));
    }
  }
  if (!settings.empty()) store.Flush();
}

// An option given twice keeps its last value, except --set, whose entries add up. --help merely
// sets a flag, so a bad argument after it still fails the parse. On success `error` is left as the
// caller passed it.
std::optional<RunnerOptions> RunnerOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& error) {
  RunnerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and moves i past it, so the loop does not
    // read it as an option. It is taken whatever it looks like: "--trace --stats" names a file
    // "--stats". `arg` still refers to the option itself after the step.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    long long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--window") {
      const std::string* v = value("a size WxH");
      if (v == nullptr) return std::nullopt;
      const size_t x = v->find('x');
      long long w = 0, h = 0;
      // The order of the tests matters: substr runs only once an 'x' was found, and w and h are
      // compared only after both halves have parsed. "540x960" passes, while "540x" and "540X960"
      // are refused.
      if (x == std::string::npos || !ParseInt(v->substr(0, x), w) ||
          !ParseInt(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window needs a size like 540x960 (64 to 16384 each), got '" + *v + "'";
        return std::nullopt;
      }
      options.windowWidth = static_cast<int>(w);
      options.windowHeight = static_cast<int>(h);
    } else if (arg == "--safe-area") {
      const std::string* v = value("four insets L,T,R,B");
      if (v == nullptr) return std::nullopt;
      std::array<int, 4> insets{};
      size_t start = 0;
      bool ok = true;
      // Three pieces end at a comma and the fourth at the end of the text: "0,90,0,40" is read
      // from positions 0, 2, 5 and 7. A fifth inset would leave a comma inside the last piece,
      // which ParseInt refuses.
      for (size_t k = 0; k < 4 && ok; ++k) {
        const size_t comma = k < 3 ? v->find(',', start) : v->size();
        long long inset = 0;
        ok = comma != std::string::npos && ParseInt(v->substr(start, comma - start), inset) &&
             inset >= 0 && inset <= 4096;
        insets[k] = static_cast<int>(inset);
        // After a missing comma this wraps to 0, but `ok` is false by then and ends the loop
        // before the start is used again.
        start = comma + 1;
      }
      if (!ok) {
        error =
            "--safe-area needs four pixel insets like 0,90,0,40 (0 to 4096 each), got '" + *v + "'";
        return std::nullopt;
      }
      options.safeArea = insets;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--overlay") {
      options.overlay = true;
    } else if (arg == "--log-analytics") {
      options.logAnalytics = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--watch-replay") {
      options.watchReplay = true;
    } else if (arg == "--no-video") {
      options.noVideo = true;
    } else if (arg == "--reaction") {
      const std::string* v = value("milliseconds");
      if (v == nullptr) return std::nullopt;
      if (!ParseInt(*v, number) || number < 0 || number > 2000) {
        error = "--reaction needs milliseconds from 0 to 2000, got '" + *v + "'";
        return std::nullopt;
      }
      options.reactionMs = static_cast<int>(number);
    } else if (arg == "--frames" || arg == "--seed" || arg == "--level") {
      const std::string* v = value("a number");
      if (v == nullptr) return std::nullopt;
      // The upper bound keeps the casts below exact. Zero is accepted, and for --level it equals
      // the default, which leaves the choice of level alone.
      if (!ParseInt(*v, number) || number < 0 || number > INT32_MAX) {
        error = arg + " needs a non-negative number, got '" + *v + "'";
        return std::nullopt;
      }
      if (arg == "--frames") {
        options.frames = static_cast<int>(number);
      } else if (arg == "--level") {
        options.level = static_cast<int>(number);
      } else {
        options.seed = static_cast<unsigned>(number);
      }
    } else if (arg == "--quality") {
      const std::string* v = value("a level 0-6");
      if (v == nullptr) return std::nullopt;
      // The default of -1 cannot be asked for here; leaving the option out is the way to get it.
      if (!ParseInt(*v, number) || number < 0 || number > 6) {
        error = "--quality needs a level from 0 to 6, got '" + *v + "'";
        return std::nullopt;
      }
      options.quality = static_cast<int>(number);
    } else if (arg == "--set") {
      const std::string* v = value("KEY=VALUE");
      if (v == nullptr) return std::nullopt;
      // TraceRecorder writes settings with dump(), which throws on text that is not UTF-8. The
      // message leaves the bytes out instead of quoting them as the other errors do.
      if (!engine::JsonGuard::IsValidUtf8(*v)) {
        error = "--set needs UTF-8 text, got bytes that are not";
        return std::nullopt;
      }
      std::optional<Setting> setting = ParseSetting(*v);
      if (!setting) {
        error = "--set needs KEY=VALUE, got '" + *v + "'";
        return std::nullopt;
      }
      options.settings.push_back(std::move(*setting));
    } else if (arg == "--data-dir" || arg == "--screenshot" || arg == "--input" ||
               arg == "--trace" || arg == "--scene" || arg == "--panel") {
      // Used twice: for a missing value through the lambda and for an empty one below.
      const char* what = arg == "--data-dir"                    ? "a folder"
                         : arg == "--scene" || arg == "--panel" ? "a name"
                                                                : "a file";
      const std::string* v = value(what);
      if (v == nullptr) return std::nullopt;
      // An empty folder would quietly mean the player's own one; an empty name means nothing.
      if (v->empty()) {
        error = arg + " needs " + what + ", got ''";
        return std::nullopt;
      }
      if (arg == "--data-dir") options.dataDir = *v;
      if (arg == "--screenshot") options.screenshot = *v;
      if (arg == "--input") options.inputScript = *v;
      if (arg == "--trace") options.trace = *v;
      if (arg == "--scene") options.scene = *v;
      if (arg == "--panel") options.panel = *v;
    } else {
      // Names are compared whole, so "--frames=10" ends up here, as does a bare word: there are no
      // positional arguments.
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace game
