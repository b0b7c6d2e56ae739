/*
 * Hands out a step's words one at a time, converting and checking them. The first failure is kept,
 * and later reads return empty values without moving on, so a reader can take its words in a row
 * and need not check after each. The script reader calls finish() last and only then asks
 * failed().
 */
#include "app/drive/StepArguments.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace kv::app::drive {
namespace {

// The whole word must be the number: "5s" stops at the s and is refused. So is "+5", because
// from_chars takes no plus sign.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [ptr, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc() || ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars also reads "inf" and "nan", which no range check could handle sensibly.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace

void StepArguments::fail(std::string problem) {
  if (!error_) error_ = std::move(problem);
}

// The word is used up even if its conversion fails afterwards. The pointer leads into the caller's
// tokens, which must outlive this object.
const Token* StepArguments::nextWord(std::string_view what) {
  if (failed()) return nullptr;
  if (atEnd()) {
    fail("missing " + std::string(what));
    return nullptr;
  }
  return &words_[next_++];
}

std::string StepArguments::text(std::string_view what) {
  const Token* word = nextWord(what);
  return word ? word->text : std::string();
}

double StepArguments::number(std::string_view what) {
  const Token* word = nextWord(what);
  if (!word) return 0.0;
  // A quoted "5" is a text and does not pass as a number.
  const std::optional<double> value = word->quoted ? std::nullopt : parseNumber<double>(word->text);
  if (!value) {
    fail(std::string(what) + " must be a number, not " + quotedText(word->text));
    return 0.0;
  }
  return *value;
}

std::uint64_t StepArguments::count(std::string_view what) {
  const Token* word = nextWord(what);
  if (!word) return 0;
  const std::optional<std::uint64_t> value =
      word->quoted ? std::nullopt : parseNumber<std::uint64_t>(word->text);
  if (!value) {
    fail(std::string(what) + " must be a whole number from 0 up, not " + quotedText(word->text));
    return 0;
  }
  return *value;
}

float StepArguments::exactFloat(std::string_view what) {
  const Token* word = nextWord(what);
  if (!word) return 0.0f;
  const std::optional<float> value = word->quoted ? std::nullopt : parseNumber<float>(word->text);
  if (!value) {
    fail(std::string(what) + " must be a number, not " + quotedText(word->text));
    return 0.0f;
  }
  return *value;
}

// Both ends belong to the range. A value outside it is still returned, so the caller has to go by
// failed().
double StepArguments::numberIn(std::string_view what, double low, double high) {
  const double value = number(what);
  if (!failed() && (value < low || value > high)) {
    fail(std::string(what) + " must be from " + numberText(low) + " to " + numberText(high) +
         ", not " + numberText(value));
  }
  return value;
}

// Reads through double, so "1e2" is taken as 100, which count() would refuse; 3.5 differs from its
// floor 3 and fails.
int StepArguments::wholeNumberIn(std::string_view what, int low, int high) {
  const double value = numberIn(what, low, high);
  if (!failed() && value != std::floor(value)) {
    fail(std::string(what) + " must be a whole number, not " + numberText(value));
  }
  return static_cast<int>(value);
}

std::string StepArguments::keyword(std::string_view what,
                                   std::initializer_list<std::string_view> choices) {
  const Token* word = nextWord(what);
  if (!word) return {};
  for (const std::string_view choice : choices) {
    if (!word->quoted && word->text == choice) return word->text;
  }
  std::string list;
  for (const std::string_view choice : choices) {
    list += list.empty() ? "" : ", ";
    list += choice;
  }
  fail(std::string(what) + " must be one of " + list + ", not " + quotedText(word->text));
  return {};
}

// A word that does not match stays for the next read and is no failure, which lets a reader try an
// optional word.
bool StepArguments::take(std::string_view word) {
  if (failed() || atEnd() || words_[next_].quoted || words_[next_].text != word) return false;
  ++next_;
  return true;
}

void StepArguments::finish() {
  if (!failed() && !atEnd()) fail("unexpected " + quotedText(words_[next_].text));
}

}  // namespace kv::app::drive
