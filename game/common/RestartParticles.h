#pragma once

namespace kv {
class SceneObject;
}

namespace game {

// Plays a pooled effect again from its beginning: every particle system in `root` and its
// children is stopped and played.
void restartParticles(kv::SceneObject& root);

}  // namespace game
