#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the helpers every subsystem shares, so that templates and scenes can
// name them.
void registerCommon(kv::TypeRegistry& registry);

}  // namespace game
