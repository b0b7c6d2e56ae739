/*
 * Turns the live particles of the ParticleSystem on the same object into a bounding box and into
 * the particles of a frame. computeBounds and draw both reach the system through system() and both
 * apply the model matrix only when it is not worldSpace; the two must place a particle alike, or
 * the box would not fit what is drawn.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/TextureGenerators.h"

namespace kv {
namespace {

std::shared_ptr<const render::Texture> defaultDot() {
  static const std::shared_ptr<const render::Texture> dot = render::textures::softDot(32);
  return dot;
}

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer() {
  render::Material& m = material();
  m.texture = defaultDot();
  m.blend = render::BlendMode::Additive;
  m.lit = false;
}

// Looks the component up only while the held reference is empty, and stores the result in the
// mutable system_ so that const callers can use it.
const ParticleSystem* ParticleSystemRenderer::system() const {
  ParticleSystem* found = system_.get();
  if (!found) {
    found = getComponent<ParticleSystem>();
    system_ = found;
  }
  return found;
}

bool ParticleSystemRenderer::computeBounds(const Mat4& model, render::Aabb& out) const {
  const ParticleSystem* particles = system();
  if (!particles || particles->particleCount() == 0) return false;
  out = {};
  const bool local = !particles->worldSpace;
  for (const ParticlePoint& p : particles->particles()) {
    const Vec3 at = local ? Vec3(model * Vec4(p.position, 1.0f)) : p.position;
    const Vec3 half(p.size * 0.5f);
    out.grow(at - half);
    out.grow(at + half);
  }
  return true;
}

void ParticleSystemRenderer::draw(FrameBuilder& builder) {
  const ParticleSystem* particles = system();
  if (!particles || materials().empty()) return;
  std::vector<render::Particle>& out = builder.particleScratch();
  out.clear();
  const bool local = !particles->worldSpace;
  for (const ParticlePoint& p : particles->particles()) {
    // A zero or infinite lifetime takes the colour at t = 0, which also avoids dividing by zero;
    // age 0.5 of lifetime 2 gives 0.25.
    const float t = p.lifetime > 0.0f && std::isfinite(p.lifetime) ? p.age / p.lifetime : 0.0f;
    out.push_back({local ? Vec3(model() * Vec4(p.position, 1.0f)) : p.position, p.size,
                   p.color * particles->lifetimeColor(t), p.rotation});
  }
  builder.frame().addParticles(materials().front(), out,
                               static_cast<std::uint32_t>(object().layer()));
}

}  // namespace kv
