#pragma once

#include <string>

namespace kv {
class World;
}

namespace kv::app {

// Loads the scene a run starts in: `scene`, or the launch scene (build index 0) when empty.
// False, with the reason printed, when there is none or it cannot be loaded.
bool loadStartScene(World& world, const std::string& scene);

// Whether the game answers input yet: the launch scene has handed over to the scenes it starts
// (or the run started in another scene).
bool pastLaunchScene(const World& world);

}  // namespace kv::app
