#pragma once

#include <optional>

namespace kv {
class SceneObject;
}

namespace game {

// How far the stage section in play has scrolled in: 0.5 x the x half-extent of the world
// bounds of the stage's renderer, minus the stage's x. It grows while a section slides in from
// the right. Walls and the spawning director time their work against it; nothing stores it.
// None when the stage has no renderer.
std::optional<float> stageProgress(const kv::SceneObject& stage);

}  // namespace game
