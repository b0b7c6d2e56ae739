#pragma once

#include "engine/math/Math.h"
#include "game/run/Boundary.h"

namespace kv {
class Camera;
}

namespace game {

// The ship's box cut down to what `camera` shows at `height`, drawn in by the ship's own
// `halfSize` (x, z) so that a ship held inside is drawn whole. The box reaches far behind the
// left edge of the screen, and a ship carried there would die where nobody can see it. A
// camera shake does not move the limits: they follow the camera's rest position. An axis on
// which the view is too narrow for the ship keeps the box's own limits.
Boundary boxInView(const Boundary& box, const kv::Camera& camera, float height, kv::Vec2 halfSize);

}  // namespace game
