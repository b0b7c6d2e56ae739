#pragma once

#include "tools/synth/Sound.h"

namespace kv::synth {

// The in-game music: a few bars that loop without a seam. Half the effects' rate keeps the file
// small; the game resamples it on load.
inline constexpr int kMusicRate = 22050;
inline constexpr double kMusicTempo = 120.0;  // beats per minute
inline constexpr int kMusicBars = 4;          // of four beats
inline constexpr double kMusicSeconds = kMusicBars * 4 * 60.0 / kMusicTempo;

Sound musicLoop();

}  // namespace kv::synth
