#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the animation effects, so that templates and scenes can name them.
void registerEffects(kv::TypeRegistry& registry);

}  // namespace game
