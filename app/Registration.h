#pragma once

namespace kv::app {

// Registers every component type that data may name (the runtime's built-ins, the game's
// behaviours and the engine demo's) and what each adds to a headless run's summary.
void registerComponents();

}  // namespace kv::app
