#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Exception };

// The one logger: plain text lines at three levels. A sink can be swapped in (tests capture lines).
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(const std::exception& e);
  static void Exception(std::string_view message);

  // Replaces the sink; returns the previous one. An empty sink restores the default (stderr).
  static Sink SetSink(Sink sink);
  static void SetQuiet(bool quiet);  // default sink prints nothing at Info level
};

// Records every line written while alive (and still forwards nothing), for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace engine
