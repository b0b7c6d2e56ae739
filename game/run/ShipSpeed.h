#pragma once

namespace kv {
class SceneObject;
}

namespace game {

// Whether the ship carries the speed powerup. That behaviour is looked up by its name: it
// belongs to the powerups, which other parts of the game only ever ask about.
bool hasSpeedPowerup(const kv::SceneObject& ship);

// Whether the ship is flying faster than the run for a while, boosting or under the speed
// powerup: the speed ramp pauses, guns hold their fire and obstacles keep full speed.
bool isSpeeding(const kv::SceneObject& ship);

}  // namespace game
