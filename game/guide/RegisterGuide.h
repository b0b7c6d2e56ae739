#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// The first-run guide and the demonstration flown behind the home screen.
void registerGuide(kv::TypeRegistry& registry);

}  // namespace game
