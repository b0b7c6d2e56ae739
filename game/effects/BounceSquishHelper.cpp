/*
 * Searches the enemy's list of ignored motions; an empty list accepts every mode.
 */
#include "game/effects/BounceSquishHelper.h"

#include <algorithm>

namespace game {

bool BounceSquishHelper::accepts(EffectMode mode) const {
  return std::find(IgnoreFormationEffects.begin(), IgnoreFormationEffects.end(), mode) ==
         IgnoreFormationEffects.end();
}

}  // namespace game
