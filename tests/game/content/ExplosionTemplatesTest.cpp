/*
 * Loads three explosion templates, places a copy of each in the world and steps frames until the
 * copy disappears. References to its particle systems are gathered once, right after creation. The
 * frame loop then sums their live particles and notes both the first frame with none left and the
 * frame on which the object is gone. One log capture spans all the cases, so an error logged
 * during any blast fails the final check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using ExplosionTemplatesTest = test::ContentFixture;

void collectSystems(kv::SceneObject& object, std::vector<kv::Ref<kv::ParticleSystem>>& out) {
  if (auto* system = object.getComponent<kv::ParticleSystem>()) out.emplace_back(system);
  for (kv::Transform* child : object.transform().children()) collectSystems(child->object(), out);
}

// An empty reference counts as zero.
int liveParticles(const std::vector<kv::Ref<kv::ParticleSystem>>& systems) {
  int count = 0;
  for (const auto& system : systems) count += system ? system->particleCount() : 0;
  return count;
}

// Each blast bursts the moment it is created, plays once, and takes itself away only after its
// last particle has faded, so neither the effect is cut short nor its object left behind.
TEST_F(ExplosionTemplatesTest, EachBlastBurstsAtOnceAndIsGoneAfterItHasFaded) {
  struct Case {
    const char* path;
    kv::Vec3 position;
    kv::Vec3 angles;
  };
  const std::vector<Case> cases{
      {"psExplosion", {-5.0f, 2.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
      {"ExplosionMobileForce", {-5.0f, 2.0f, 0.0f}, {0.0f, 90.0f, 35.0f}},
      {"explosion_stylized_large_originalFire", {12.5f, -1.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  kv::test::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    kv::SceneObject* original = load(c.path);
    ASSERT_NE(original, nullptr);
    kv::Ref<kv::SceneObject> blast =
        world().instantiate(*original, c.position, kv::eulerToQuat(c.angles));
    std::vector<kv::Ref<kv::ParticleSystem>> systems;
    collectSystems(*blast, systems);
    ASSERT_FALSE(systems.empty());
    for (const auto& system : systems) {
      EXPECT_FALSE(system->loop) << system->object().name().str();
      EXPECT_GT(system->particleCount(), 0) << system->object().name().str() << " has no burst";
      EXPECT_NE(system->getComponent<kv::ParticleSystemRenderer>(), nullptr)
          << system->object().name().str();
    }

    // Six seconds of virtual frames, cut to a whole number. The bound makes a blast that stays
    // leave goneAt at -1 instead of looping forever.
    const int framesAllowed = static_cast<int>(6.0 / kv::Engine::kVirtualFrameSeconds);
    int fadedAt = -1;
    int goneAt = -1;
    for (int frame = 0; frame < framesAllowed; ++frame) {
      runFrames(1);
      // Checked before the particles are counted: once the object is gone its emptied references
      // would also sum to zero and pass for a fade.
      if (!blast) {
        goneAt = frame;
        break;
      }
      if (fadedAt < 0 && liveParticles(systems) == 0) fadedAt = frame;
    }
    EXPECT_GE(goneAt, 0) << "never destroyed";
    EXPECT_GE(fadedAt, 0) << "destroyed, or still burning after 6 s, while its particles showed";
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
