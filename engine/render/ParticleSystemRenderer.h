#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace kv {

// Draws the particles of the ParticleSystem on its object as camera-facing squares with
// material 0 (by default a soft white dot, added as light). Disabling it hides the particles
// while the system goes on simulating.
class ParticleSystemRenderer : public Renderer {
  KV_COMPONENT(ParticleSystemRenderer)
 public:
  ParticleSystemRenderer();
  static void describe(FieldList& fields) { Renderer::describe(fields); }

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;

 private:
  const ParticleSystem* system() const;
  mutable Ref<ParticleSystem> system_;
};

}  // namespace kv
