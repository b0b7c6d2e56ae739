#pragma once

namespace game {

// Registers every behaviour of the game with the type registry, so that templates and scenes
// can name them.
void registerGameComponents();

}  // namespace game
