#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive/Step.h"

namespace kv::app::drive {

// What a script fixes before the game starts, as a recorded session does: the seed, the size
// of the screen, the start scene and the sector runs start at.
// What it leaves out comes from the command line.
struct ScriptSettings {
  std::optional<std::uint64_t> seed;
  std::optional<glm::ivec2> screen;
  std::optional<std::string> startScene;
  std::optional<int> startSector;

  bool any() const { return seed || screen || startScene || startSector; }
};

// A driver script as read: its steps in order, each with the line it came from.
struct Script {
  struct Line {
    int number = 0;
    std::string text;  // as the transcript shows it: the words, texts in quotes
    StepPtr step;
  };

  std::vector<Line> steps;
  ScriptSettings settings;
  bool draws = false;  // some step needs the frames drawn
  // Its steps name frames (a replay): the game runs on the virtual clock, also in a window.
  bool frameLocked = false;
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
