#pragma once

#include "tools/synth/Sound.h"

// The game's sound effects, each a small recipe of oscillators, noise, envelopes and filters.
// Every recipe is deterministic: the same code always makes the same samples.
namespace kv::synth {

inline constexpr int kEffectRate = 44100;

Sound playerShot();
Sound laser();
Sound explosionLarge();
Sound explosionSmall();
Sound coin();
Sound pickup();
Sound boostStart();
Sound boostEnd();
Sound rocketLaunch();
Sound enemyShot();
Sound buttonClick();
Sound logoChime();

}  // namespace kv::synth
