/*
 * Cuts a script line into bare and quoted words, and writes texts and numbers in a form that reads
 * back the same. tokenize and quotedText are two halves of one escaping rule, so a change to one
 * needs the matching change in the other.
 */
#include "app/drive/ScriptTokens.h"

#include <charconv>

namespace kv::app::drive {
namespace {

// The carriage return counts as a space, so lines that end in CR LF read like those that end in
// LF.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

template <class Number>
std::string shortestText(Number value) {
  // The shortest form of a double takes at most 24 characters, so it fits here.
  char buffer[32];
  const auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return failure == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    // A # starts a comment only where a word could start: a#b stays one bare word.
    if (line[i] == '#') break;
    Token token;
    if (line[i] != '"') {
      while (i < line.size() && !isSpace(line[i]) && line[i] != '"') token.text += line[i++];
      if (i < line.size() && line[i] == '"') {
        error = "a quote inside the word \"" + token.text + "\"";
        return std::nullopt;
      }
      tokens.push_back(std::move(token));
      continue;
    }
    token.quoted = true;
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        closed = true;
        ++i;
        break;
      }
      // Only a quote and a backslash are escaped; other backslashes stay, so that regular
      // expressions read as usual ("\d+" is one or more digits).
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (c == '\\' && (next == '"' || next == '\\')) {
        token.text += next;
        ++i;
        continue;
      }
      token.text += c;
    }
    if (!closed) {
      error = "a quoted text is not closed";
      return std::nullopt;
    }
    // A # may follow the closing quote directly, but "a"b is refused rather than read as two
    // words.
    if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
      error = "a quoted text runs into the next word";
      return std::nullopt;
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash needs escaping only where it would read as an escape.
    const char next = i + 1 < text.size() ? text[i + 1] : '"';
    // For the last character, the closing quote counts as the next one. A text that ends in a
    // backslash therefore gets it doubled; a single one would escape the closing quote and leave
    // the text open.
    if (text[i] == '"' || (text[i] == '\\' && (next == '"' || next == '\\'))) out += '\\';
    out += text[i];
  }
  return out + "\"";
}

std::string numberText(double value) {
  return shortestText(value);
}

std::string numberText(float value) {
  return shortestText(value);
}

}  // namespace kv::app::drive
