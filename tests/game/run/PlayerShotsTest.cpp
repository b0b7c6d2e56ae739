/*
 * Tests what the player's bullets and lasers do to enemies and barriers, and how the graphics
 * setting colours a bullet. Shots are spawned at rest on top of their targets, so the positions
 * chosen here decide each overlap and flight plays no part. Handles that turn false on destruction
 * tell whether a shot is spent or still there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "game/enemies/Enemy.h"
#include "game/run/WeaponBullet.h"
#include "game/run/WeaponLaser.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

class PlayerShotsTest : public test::CombatFixture {
 protected:
  // A shot standing still at (x, 2, z), so that the test decides what it overlaps.
  SceneObject* shotAt(const char* behaviour, float x, float z, float damage = 80) {
    // The JSON is pieced together from raw strings so that the behaviour's type name, the position
    // and the damage can vary from test to test.
    return spawn(std::string(R"({ "name": "Shot", "tag": "Projectile", "position": [)") +
                 std::to_string(x) + ", 2, " + std::to_string(z) + R"(], "components": [
        { "type": ")" +
                 behaviour + R"(", "enemyDamage": )" + std::to_string(damage) + " } ] }");
  }
  SceneObject* barrierAt(const char* tag, float x) {
    return spawn(std::string(R"({ "name": "Barrier", "tag": ")") + tag + R"(", "position": [)" +
                 std::to_string(x) + R"(, 2, 0], "components": [
        { "type": "BoxCollider", "size": [1, 4, 1] } ] })");
  }
  // NaN, which no expectation accepts, for an object that is no enemy.
  static float health(const SceneObject* enemy) {
    const auto* target = enemy->getComponent<Enemy>();
    return target ? target->enemyHealthRemain : std::nanf("");
  }
};

TEST_F(PlayerShotsTest, ABulletDamagesEveryEnemyInItsBoxThatFrameAndIsGone) {
  SceneObject* near = enemyAt(0.2f, 0.3f, 1000);
  SceneObject* far = enemyAt(-0.2f, -0.3f, 1000);
  SceneObject* outside = enemyAt(3, 0, 1000);
  // Both near enemies lie within 0.3 of the bullet on each axis and the third is 3 units away. One
  // shot of 650 therefore takes 1000 to 350 twice, so the damage is not shared out between them.
  const kv::Ref<SceneObject> bullet(shotAt("WeaponBullet", 0, 0, 650));
  frames(1);
  EXPECT_FLOAT_EQ(health(near), 350);
  EXPECT_FLOAT_EQ(health(far), 350);
  EXPECT_FLOAT_EQ(health(outside), 1000);
  EXPECT_FALSE(bullet);
}

TEST_F(PlayerShotsTest, ALaserDamagesEachEnemyOnceAndFliesOn) {
  SceneObject* first = enemyAt(0, 0, 1000);
  SceneObject* laser = shotAt("WeaponLaser", 0, 0, 100);
  const kv::Ref<SceneObject> handle(laser);
  // Ten frames of unbroken overlap must still cost 100 only once; a hit every frame would have
  // taken all 1000.
  frames(10);
  EXPECT_FLOAT_EQ(health(first), 900);
  ASSERT_TRUE(handle);
  // Moved on to a second enemy, it hurts that one too, once.
  SceneObject* second = enemyAt(4, 0, 1000);
  laser->transform().setPosition({4, 2, 0});
  frames(10);
  EXPECT_FLOAT_EQ(health(second), 900);
  // The first enemy stays at 900 after the laser has moved on to the second.
  EXPECT_FLOAT_EQ(health(first), 900);
  EXPECT_TRUE(handle);
  // One entry for each enemy struck, which fits each being hurt a single time.
  EXPECT_EQ(require<WeaponLaser>(*laser).hitEnemies.size(), 2u);
}

TEST_F(PlayerShotsTest, ObstaclesAndPolesStopShotsAMomentAfterTheyReachThem) {
  struct Case {
    const char* shot;
    const char* barrier;
    bool stopped;
  };
  const Case cases[] = {
      {"WeaponBullet", "Obstacle", true}, {"WeaponBullet", "Pole", true},
      {"WeaponLaser", "Obstacle", true},  {"WeaponLaser", "Pole", true},
      {"WeaponBullet", "Wall", false},    {"WeaponLaser", "Untagged", false},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Barriers and surviving shots from earlier cases stay in the world, so without the spacing
    // they could affect later pairs.
    x += 20;  // each pair far from the others
    barrierAt(c.barrier, x);
    const kv::Ref<SceneObject> shot(shotAt(c.shot, x, 0));
    frames(1);
    EXPECT_TRUE(shot) << c.shot << " at " << c.barrier << ": not at once";
    frames(15);  // a sixth of a second
    // Wall and Untagged carry the same box collider as the others, so the tag alone makes the
    // difference.
    EXPECT_EQ(!shot, c.stopped) << c.shot << " at " << c.barrier;
  }
}

TEST_F(PlayerShotsTest, TheGraphicsSettingChoosesTheShotsLook) {
  writeTemplate("Test/Bullet", R"({ "name": "Bullet", "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "sphere" } ] } },
      { "type": "MeshRenderer", "materials": [ { "color": "#ffffff" } ] },
      { "type": "BulletMaterial", "HQMaterial": { "color": "#ff0000", "blend": "additive" },
        "LQMaterial": { "color": "#0000ff" } } ] })");
  struct Case {
    int setting;  // -1: never set
    kv::Color expected;
  };
  // The unset case has to come first, since a value stored by one pass is still there for the
  // next. Unset and 1 give the red HQMaterial; 0 and 2 give the blue LQMaterial.
  for (const Case c : {Case{-1, kv::colors::red}, Case{1, kv::colors::red},
                       Case{0, kv::Color(0, 0, 1, 1)}, Case{2, kv::Color(0, 0, 1, 1)}}) {
    if (c.setting >= 0) kv::Settings::setInt("GraphicsSetting", c.setting);
    SceneObject* bullet = world().instantiate(*loadTemplate("Test/Bullet"));
    // Read with no frame run, so the look must already be settled when instantiate returns.
    EXPECT_EQ(require<kv::Renderer>(*bullet).color(0), c.expected) << c.setting;
  }
}

}  // namespace
}  // namespace game
