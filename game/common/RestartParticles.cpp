/*
 * Collects the particle systems under an object, then stops and plays each in turn.
 */
#include "game/common/RestartParticles.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void restartParticles(kv::SceneObject& root) {
  // Static so that its memory is reused between calls, which therefore must not overlap.
  static std::vector<kv::ParticleSystem*> systems;
  systems.clear();
  root.getComponentsInChildren(systems, true);
  for (kv::ParticleSystem* particles : systems) {
    particles->stop();
    particles->play();
  }
}

}  // namespace game
