#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours that lay the game's interface out around the stage, so that
// templates and scenes can name them.
void registerUi(kv::TypeRegistry& registry);

}  // namespace game
