#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace kv::test {

// Collects the error lines logged while it lives, so a test can check that bad input was
// reported (and reported once), then puts the previous sink back.
class LogCapture {
 public:
  LogCapture()
      : previous_(log::setSink([this](log::Level level, std::string_view line) {
          if (level == log::Level::Error) errors_.emplace_back(line);
        })) {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { log::setSink(std::move(previous_)); }

  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  log::Sink previous_;
};

}  // namespace kv::test
