#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace kv::test {

// Collects the error lines logged while it lives, instead of printing them.
class LogCapture {
 public:
  LogCapture()
      : previous_(log::setSink([this](log::Level level, std::string_view line) {
          if (level == log::Level::Error) errors_.emplace_back(line);
        })) {}
  ~LogCapture() { log::setSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& errors() const { return errors_; }
  // True when some logged error contains `text`.
  bool has(const std::string& text) const {
    for (const std::string& line : errors_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> errors_;
  log::Sink previous_;
};

}  // namespace kv::test
