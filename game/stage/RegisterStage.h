#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of the stage: walls, obstacles, coins, the shield and the look of the
// stage, so that templates and scenes can name them.
void registerStage(kv::TypeRegistry& registry);

}  // namespace game
