#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of sign-in and the leaderboards' launch work, so that scenes can
// name them.
void registerSocial(kv::TypeRegistry& registry);

}  // namespace game
