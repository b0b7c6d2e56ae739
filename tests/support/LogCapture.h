#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace kv::test {

// Collects every logged line for the life of the object and puts the previous sink back after.
class LogCapture {
 public:
  struct Line {
    log::Level level;
    std::string text;
  };

  LogCapture() {
    previous_ = log::setSink([this](log::Level level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { log::setSink(std::move(previous_)); }

  const std::vector<Line>& lines() const { return lines_; }

  std::vector<std::string> errors() const { return linesAt(log::Level::Error); }
  std::vector<std::string> debugLines() const { return linesAt(log::Level::Debug); }

  void clear() { lines_.clear(); }

  // Whether an error line containing `text` was logged.
  bool has(std::string_view text) const {
    for (const Line& line : lines_) {
      if (line.level == log::Level::Error && line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> linesAt(log::Level level) const {
    std::vector<std::string> texts;
    for (const Line& line : lines_) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  log::Sink previous_;
  std::vector<Line> lines_;
};

}  // namespace kv::test
