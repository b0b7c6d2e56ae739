/*
 * Checks a missile's target choice, chase, blast and clean-up by launching it from a JSON template
 * in a world that holds a player ship and hand-placed enemies. Each test places its enemies before
 * the launch, because the first and last read the missile's choice straight after it, with no
 * frame run in between. Frame counts take 90 frames as one second. The trail is a child object
 * that must outlive the missile, so it is looked up by name once the missile has gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/Enemy.h"
#include "game/run/HomingMissile.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

class HomingMissileTest : public test::CombatFixture {
 protected:
  void SetUp() override {
    addEffectPools();
    spawn(R"({ "name": "Ship", "tag": "Player", "position": [-5, 2, 0], "components": [
        { "type": "Rigidbody", "useGravity": false },
        { "type": "SphereCollider", "radius": 0.5 } ] })");
    writeTemplate("Test/Missile", R"({ "name": "Missile", "tag": "Projectile", "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "capsule", "radius": 0.1, "height": 0.5 } ] } },
        { "type": "MeshRenderer" },
        { "type": "Rigidbody", "useGravity": false, "mass": 0.2 },
        { "type": "SphereCollider", "isTrigger": true, "radius": 0.3 },
        { "type": "HomingMissile" } ],
      "children": [ { "name": "Trail", "components": [ { "type": "ParticleSystem" } ] } ] })");
  }

  // A missile launched at (x, 2, 0) flying along +x.
  SceneObject* launch(float x) {
    return world().instantiate(*loadTemplate("Test/Missile"), {x, 2, 0}, kv::kIdentityRotation);
  }

  // Fading means two things at once: the trail no longer has a parent, so it can't go down with
  // the missile, and its particle system has stopped playing. A trail without a particle system
  // counts as not fading.
  static bool fading(const SceneObject& trail) {
    const auto* smoke = trail.getComponent<kv::ParticleSystem>();
    return trail.transform().parent() == nullptr && smoke && !smoke->isPlaying();
  }
};

TEST_F(HomingMissileTest, WithNoEnemyAheadTheMissileIsGoneAtOnceSilentlyLeavingItsTrailToFade) {
  // At x = -8 this enemy is four units behind a missile launched at -4 towards +x, so it must be
  // passed over.
  SceneObject* behind = enemyAt(-8, 0, 1000);
  SceneObject* missile = launch(-4);
  EXPECT_TRUE(missile->isDestroying());
  EXPECT_EQ(missile->getComponent<kv::AudioSource>(), nullptr);
  const auto* spared = behind->getComponent<Enemy>();
  ASSERT_NE(spared, nullptr);
  EXPECT_FALSE(spared->isCurrentlyTargeted);
  SceneObject* trail = world().find("Trail");
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(fading(*trail));
  frames(1);
  EXPECT_NE(world().find("Trail"), nullptr);  // it fades for three seconds
  frames(3 * 90 + 5);
  EXPECT_EQ(world().find("Trail"), nullptr);
}

TEST_F(HomingMissileTest, AMissileHomesOntoAMovingEnemyAndBlowsUpOnIt) {
  SceneObject* target = enemyAt(6, 4, 2000);
  frames(1);
  // The handle turns false once the missile is destroyed, which is what ends the chase loop below;
  // a raw pointer could not tell.
  const kv::Ref<SceneObject> missile(launch(-4));
  ASSERT_TRUE(missile);
  frames(4);
  auto* enemy = &require<Enemy>(*target);
  EXPECT_TRUE(enemy->isCurrentlyTargeted);
  ASSERT_NE(missile->getComponent<kv::AudioSource>(), nullptr);  // the lock sound

  // The enemy slides sideways across the lane; the missile turns after it.
  int frame = 0;
  for (; frame < 5 * 90 && missile; ++frame) {
    kv::Vec3 at = target->transform().position();
    // Three units a second sideways: from z = 4 the enemy would reach z = -11 if the loop ran its
    // full 450 frames.
    at.z -= 3.0f / 90;
    target->transform().setPosition(at);
    frames(1);
  }
  ASSERT_FALSE(missile) << "still flying after five seconds";
  // With 2000 health the enemy outlives one hit, so its component can still be read here.
  EXPECT_FLOAT_EQ(enemy->enemyHealthRemain, 2000 - HomingMissile::kDamage);
  EXPECT_FALSE(enemy->isCurrentlyTargeted);
  SceneObject* explosion = world().find("Rocket(Clone)");
  ASSERT_NE(explosion, nullptr);
  EXPECT_LT(glm::distance(explosion->transform().position(), target->transform().position()),
            HomingMissile::kBlastRadius + 0.5f);
  SceneObject* trail = world().find("Trail");
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(fading(*trail));
}

TEST_F(HomingMissileTest, AMissileSkipsEnemiesThatCannotBeTargetedOrAreBehindIt) {
  SceneObject* hidden = enemyAt(3, 0, 1000);
  require<Enemy>(*hidden).isTargetable = false;
  SceneObject* behind = enemyAt(-6, 0, 1000);
  SceneObject* ahead = enemyAt(8, 2, 1000);
  frames(1);
  SceneObject* missile = launch(-4);
  auto* homing = &require<HomingMissile>(*missile);
  // Distance alone would choose wrongly: measured from x = -4, the one behind is 2 units off and
  // the hidden one 7, while the expected target is about 12 away.
  EXPECT_EQ(homing->nearestEnemy.get(), ahead->getComponent<Enemy>());
  EXPECT_NE(homing->nearestEnemy.get(), behind->getComponent<Enemy>());
}

}  // namespace
}  // namespace game
