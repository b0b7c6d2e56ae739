#pragma once

namespace game {

// Registers every behaviour of the game with the type registry, so that templates and scenes
// can name them. Each subsystem folder registers its own behaviours (register<Folder> in its
// Register<Folder>.cpp); a new behaviour is added there, a new folder here.
void registerGameComponents();

}  // namespace game
