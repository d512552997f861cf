#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace testing_support {

// Fails the running test on any error or exception line it did not declare. Every line still
// reaches the log it would have gone to. A test that feeds bad input on purpose declares the
// line it expects (Expect: it must come at least once) or may tolerate one (Allow). Lines taken
// by a LogCapture inside the test are that test's own business and never reach the guard.
class ErrorLineGuard {
 public:
  ErrorLineGuard() {
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) {
      if (level != engine::LogLevel::Info) seen_.push_back(text);
      if (previous_) previous_(level, text);
    });
  }
  ~ErrorLineGuard() {
    engine::Log::SetSink(previous_);
    Check();
  }
  ErrorLineGuard(const ErrorLineGuard&) = delete;
  ErrorLineGuard& operator=(const ErrorLineGuard&) = delete;

  // Lines holding `text` are expected: at least one must come.
  void Expect(std::string text) { declared_.push_back({std::move(text), true, false}); }
  // Lines holding `text` may come.
  void Allow(std::string text) { declared_.push_back({std::move(text), false, false}); }

 private:
  struct Declared {
    std::string text;
    bool required;
    bool seen;
  };

  void Check() {
    for (const std::string& line : seen_) {
      bool known = false;
      for (Declared& d : declared_) {
        if (line.find(d.text) != std::string::npos) {
          d.seen = true;
          known = true;
        }
      }
      if (!known) ADD_FAILURE() << "unexpected error line: " << line;
    }
    for (const Declared& d : declared_) {
      if (d.required && !d.seen) ADD_FAILURE() << "the expected error line never came: " << d.text;
    }
  }

  engine::Log::Sink previous_;
  std::vector<std::string> seen_;
  std::vector<Declared> declared_;
};

}  // namespace testing_support
