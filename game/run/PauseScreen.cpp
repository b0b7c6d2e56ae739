/*
 * Sets the time scale to zero when the screen starts, whoever loaded it.
 */
#include "game/run/PauseScreen.h"

#include "engine/core/Time.h"

namespace game {

void PauseScreen::start() {
  kv::Time::setTimeScale(0.0f);
}

}  // namespace game
