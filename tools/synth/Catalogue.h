#pragma once

#include <span>
#include <string_view>

#include "tools/synth/Sound.h"

namespace kv::synth {

// Every sound the tool makes. The name is the file's name without ".wav" under assets/Sounds/,
// which is how the game loads it: "Sounds/boost-start" is assets/Sounds/boost-start.wav.
struct Recipe {
  std::string_view name;
  Sound (*make)();
};

std::span<const Recipe> catalogue();

}  // namespace kv::synth
