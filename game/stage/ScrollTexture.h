#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace kv {
class SceneObject;
}

namespace game {

// Moves a texture offset on by `rate` × the frame time and shows it on material
// `materialIndex` of the object's renderer, while that renderer is on.
void scrollTexture(kv::SceneObject& object, int materialIndex, std::string_view textureName,
                   kv::Vec2 rate, kv::Vec2& offset);

}  // namespace game
