#pragma once

namespace kv {
class Transform;
}

namespace game {

// Whether the first and the last child of `root` both have a renderer and neither is on screen:
// how a hazard that stretches across the lane (a pole, a radar) knows it has left the view.
bool bothEndsOutOfView(const kv::Transform& root);

}  // namespace game
