#pragma once

namespace kv {
class SceneObject;
}

namespace game {

// Switches `root` and every object below it on, bringing back parts that were switched off
// during an earlier use of a pooled object.
void activateTree(kv::SceneObject& root);

}  // namespace game
