#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the store and the inventory start-up, so that templates and scenes
// can name them.
void registerStore(kv::TypeRegistry& registry);

}  // namespace game
