#pragma once

namespace kv {

// Registers the runtime's built-in component types by name, so that templates and scenes can
// name them, and the checks of the runtime's own data folders (meshes, materials). Call once at
// start-up, before any data is loaded.
void registerEngineComponents();

}  // namespace kv
