#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the run: the stage flow, the player ship, boosting, weapons and the
// screens around a run, so that templates and scenes can name them.
void registerRun(kv::TypeRegistry& registry);

}  // namespace game
