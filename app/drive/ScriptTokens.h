#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::app::drive {

// One word of a script line: a bare word, or a text in double quotes, where \" is a quote, \\ a
// backslash, any other backslash stays as it is, and spaces and # are part of the text.
struct Token {
  std::string text;
  bool quoted = false;
};

// The words of one line, up to a # outside quotes; nothing, with `error` saying why, for a
// quoted text that is not closed or runs into the next word.
std::optional<std::vector<Token>> tokenize(std::string_view line, std::string& error);

// A text as a script writes it, which reads back as the same text: in double quotes, escaped.
std::string quotedText(std::string_view text);
// A number as a script writes it: the shortest form that reads back the same ("0.5", "10").
std::string numberText(double value);
std::string numberText(float value);

}  // namespace kv::app::drive
