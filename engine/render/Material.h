#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/FramePoolAllocator.h"
#include "engine/render/Texture.h"

namespace kv::render {

enum class BlendMode {
  Opaque,    // depth-written, drawn first
  Alpha,     // colour alpha blends over what is behind; drawn back to front
  Additive,  // adds light (flames, sparks, glows); order-independent
};

// How a surface looks: lit base colour (times the texture), plus emission that ignores the
// light and is what the glow effect picks up. Renderers that scroll a texture (the ground, tank
// tracks) own their own Material and change its offset.
struct Material {
  glm::vec4 colour{1.0f};
  glm::vec4 emission{0.0f};                // rgb added after lighting; alpha unused
  std::shared_ptr<const Texture> texture;  // none means plain colour
  glm::vec2 textureOffset{0.0f};
  glm::vec2 textureScale{1.0f};
  BlendMode blend = BlendMode::Opaque;
  bool lit = true;            // unlit surfaces show colour + emission as they are
  bool cullBackFaces = true;  // off for single quads that must show from both sides
};

// A renderer's materials, on the frame pool: every shot and missile copies its template's.
using MaterialList = FramePoolVector<Material>;

}  // namespace kv::render
