/*
 * Reshapes the ship's two flames through one shared helper, which finds each by child name and
 * hands it to its look, if it has one, to blaze or settle. Nothing is stored here, so the caller
 * must read the shape before blazing and pass it back to settle.
 */
#include "game/run/EngineFlames.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Tags.h"
#include "game/run/EngineFlameLook.h"

namespace game {
namespace {

kv::ParticleSystem* flame(const kv::SceneObject& ship, kv::Name side) {
  const kv::Transform* child = ship.transform().find(side.view());
  return child ? child->object().getComponent<kv::ParticleSystem>() : nullptr;
}

// Gives each flame that exists `shape`, then lets its look (if it has one) do `restyle`.
template <class Restyle>
void reshape(const kv::SceneObject& ship, const FlameShape& shape, Restyle restyle) {
  for (kv::Name side : {names::EngineParticlesLeft, names::EngineParticlesRight}) {
    kv::ParticleSystem* particles = flame(ship, side);
    if (!particles) continue;
    particles->minSize = shape.minSize;
    particles->maxSize = shape.maxSize;
    particles->minLifetime = shape.minLifetime;
    particles->maxLifetime = shape.maxLifetime;
    // Sizes and lifetimes are set even on a flame without a look; its rate, speed and colours then
    // stay unchanged.
    if (auto* look = particles->getComponent<EngineFlameLook>()) restyle(*look, *particles);
  }
}

}  // namespace

std::optional<FlameShape> EngineFlames::read(const kv::SceneObject& ship) {
  const kv::ParticleSystem* left = flame(ship, names::EngineParticlesLeft);
  if (!left) return std::nullopt;
  // Read while blazing, this gives the blazing sizes, 1.5 to 2, and settling with them would leave
  // the flames large.
  return FlameShape{left->minSize, left->maxSize, left->minLifetime, left->maxLifetime};
}

void EngineFlames::blaze(const kv::SceneObject& ship) {
  reshape(ship, kBlazing,
          [](EngineFlameLook& look, kv::ParticleSystem& particles) { look.blaze(particles); });
}

void EngineFlames::settle(const kv::SceneObject& ship, const FlameShape& shape) {
  reshape(ship, shape,
          [](EngineFlameLook& look, kv::ParticleSystem& particles) { look.settle(particles); });
}

}  // namespace game
