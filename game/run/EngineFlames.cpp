#include "game/run/EngineFlames.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Tags.h"

namespace game {
namespace {

kv::ParticleSystem* flame(const kv::SceneObject& ship, kv::Name side) {
  const kv::Transform* child = ship.transform().find(side.view());
  return child ? child->object().getComponent<kv::ParticleSystem>() : nullptr;
}

}  // namespace

std::optional<FlameShape> EngineFlames::read(const kv::SceneObject& ship) {
  const kv::ParticleSystem* left = flame(ship, names::EngineParticlesLeft);
  if (!left) return std::nullopt;
  return FlameShape{left->minSize, left->maxSize, left->minLifetime, left->maxLifetime};
}

void EngineFlames::set(const kv::SceneObject& ship, const FlameShape& shape) {
  for (kv::Name side : {names::EngineParticlesLeft, names::EngineParticlesRight}) {
    kv::ParticleSystem* particles = flame(ship, side);
    if (!particles) continue;
    particles->minSize = shape.minSize;
    particles->maxSize = shape.maxSize;
    particles->minLifetime = shape.minLifetime;
    particles->maxLifetime = shape.maxLifetime;
  }
}

}  // namespace game
