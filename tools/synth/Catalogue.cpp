/*
 * Pairs each sound's file name with the function that renders it, so callers can walk one table;
 * nothing is rendered until a recipe's function is called.
 */
#include "tools/synth/Catalogue.h"

#include <array>

#include "tools/synth/EffectSounds.h"
#include "tools/synth/MusicLoop.h"

namespace kv::synth {

std::span<const Recipe> catalogue() {
  // Static because the returned span only points at the array, which must outlive the call.
  static constexpr std::array<Recipe, 13> kRecipes = {{
      {"shot", &playerShot},
      {"laser", &laser},
      {"explosion-large", &explosionLarge},
      {"explosion-small", &explosionSmall},
      {"coin", &coin},
      {"pickup", &pickup},
      {"boost-start", &boostStart},
      {"boost-end", &boostEnd},
      // The name the homing missiles and the rocket-carrying bosses load.
      {"RocketLaunch2", &rocketLaunch},
      {"enemy-shot", &enemyShot},
      {"button-click", &buttonClick},
      {"logo-chime", &logoChime},
      {"music-loop", &musicLoop},
  }};
  return kRecipes;
}

}  // namespace kv::synth
