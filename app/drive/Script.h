#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/drive/Step.h"

namespace kv::app::drive {

// A driver script as read: its steps in order, each with the line it came from.
struct Script {
  struct Line {
    int number = 0;
    std::string text;  // as the transcript shows it: the words, texts in quotes
    StepPtr step;
  };

  std::vector<Line> steps;
  bool draws = false;  // some step needs the frames drawn
};

// A mistake in a script, found before anything runs.
struct ScriptError {
  int line = 0;
  std::string message;
};

struct ScriptReading {
  Script script;
  std::vector<ScriptError> errors;  // every mistake of the script; it runs only without any
};

// Reads a script: one step a line, blank lines and # comments skipped.
ScriptReading readScript(std::string_view text);

}  // namespace kv::app::drive
