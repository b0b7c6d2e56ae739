#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/drive/ScriptTokens.h"

namespace kv::app::drive {

// The words after a step's name, taken one at a time by the step's reader. The first mistake is
// kept (later reads return empty values) and reported with the line and the step's usage once
// the reader is done.
class StepArguments {
 public:
  StepArguments(std::string_view step, std::string usage, std::span<const Token> words)
      : step_(step), usage_(std::move(usage)), words_(words) {}

  std::string_view step() const { return step_; }
  // How the step is written ("wait SECONDS"), shown with a mistake; a reader that has found
  // out more (which condition) makes it more precise.
  const std::string& usage() const { return usage_; }
  void setUsage(std::string usage) { usage_ = std::move(usage); }

  // The next word as a text (a name, a regular expression, a file), quoted or bare.
  std::string text(std::string_view what);
  double number(std::string_view what);
  // A number in [low, high].
  double numberIn(std::string_view what, double low, double high);
  int wholeNumberIn(std::string_view what, int low, int high);
  // A whole number from 0 up (a seed, a frame), as written without a sign or a point.
  std::uint64_t count(std::string_view what);
  // A number read straight into a float, so that a float written in its shortest form (as a
  // recording writes positions) reads back as exactly that float.
  float exactFloat(std::string_view what);
  // The next word, which must be one of `choices`.
  std::string keyword(std::string_view what, std::initializer_list<std::string_view> choices);
  // Takes the next word when it is the bare word `word`.
  bool take(std::string_view word);
  bool atEnd() const { return next_ >= words_.size(); }
  // A mistake found by the reader itself (a regular expression that does not compile, ...).
  void fail(std::string problem);
  // Complains about words left over.
  void finish();

  bool failed() const { return error_.has_value(); }
  const std::string& error() const { return *error_; }

 private:
  const Token* nextWord(std::string_view what);

  std::string_view step_;
  std::string usage_;
  std::span<const Token> words_;
  std::size_t next_ = 0;
  std::optional<std::string> error_;
};

}  // namespace kv::app::drive
