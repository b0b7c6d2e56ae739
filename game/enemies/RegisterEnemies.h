#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the enemies, their pools, formations, the spawning director and enemy
// fire, so that templates and scenes can name them.
void registerEnemies(kv::TypeRegistry& registry);

}  // namespace game
