/*
 * Advances the caller's offset even while the renderer is missing or off, so a texture shown again
 * appears where it would have scrolled to.
 */
#include "game/stage/ScrollTexture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void scrollTexture(kv::SceneObject& object, int materialIndex, std::string_view textureName,
                   kv::Vec2 rate, kv::Vec2& offset) {
  offset += rate * kv::Time::deltaTime();
  if (auto* renderer = object.getComponent<kv::Renderer>(); renderer && renderer->enabled()) {
    renderer->setTextureOffset(materialIndex, textureName, offset);
  }
}

}  // namespace game
