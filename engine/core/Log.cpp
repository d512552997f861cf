/*
 * Sends every log line through one replaceable sink shared by the whole process. The public calls
 * choose a level and pass on a string copy of the text, which the default sink prints to stderr
 * behind a one-letter prefix. LogCapture installs a sink that stores lines and puts the previous
 * one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

bool gQuiet = false;

void DefaultSink(LogLevel level, const std::string& text) {
  if (level == LogLevel::Info && gQuiet) return;
  const char* prefix = level == LogLevel::Info ? "I" : level == LogLevel::Error ? "E" : "X";
  std::fprintf(stderr, "%s %s\n", prefix, text.c_str());
}

// Built on first use, so a static initializer elsewhere can already log.
Log::Sink& CurrentSink() {
  static Log::Sink sink = DefaultSink;
  return sink;
}

void Write(LogLevel level, std::string_view message) {
  CurrentSink()(level, std::string(message));
}

}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}
void Log::Exception(const std::exception& e) {
  Write(LogLevel::Exception, e.what());
}
void Log::Exception(std::string_view message) {
  Write(LogLevel::Exception, message);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = CurrentSink();
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return previous;
}

void Log::SetQuiet(bool quiet) {
  gQuiet = quiet;
}

LogCapture::LogCapture() {
  // The sink keeps a pointer to this capture, which therefore must stay at one address.
  previous_ = Log::SetSink([this](LogLevel level, const std::string& text) {
    lines_.push_back({level, text});
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(previous_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int count = 0;
  for (const Line& line : lines_) count += line.level == level ? 1 : 0;
  return count;
}

}  // namespace engine
