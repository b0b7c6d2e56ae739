#pragma once

namespace kv {

// Registers the runtime's built-in component types, so that data can name them before any
// code has used them.
void registerEngineComponents();

}  // namespace kv
