#pragma once

namespace kv::app {

// Registers every component type that data may name: the runtime's built-ins, the game's
// behaviours and the engine demo's.
void registerComponents();

}  // namespace kv::app
