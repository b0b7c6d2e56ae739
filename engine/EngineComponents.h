#pragma once

namespace kv {

// Registers the runtime's built-in component types, so that templates and scenes can name them.
void registerEngineComponents();

}  // namespace kv
