/*
 * Tests the boss from its creation by BossSpawner, through its glide and volleys, to its death,
 * and separately the health bar's limit on screen. The fixture starts a run, then gives the
 * spawner one template whose spawned copy is named "Test(Clone)". Tests of the guns alone add
 * BossShoot to a bare object instead. Shots are read through newShots, which also removes them, so
 * each check sees only what was fired since the previous call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "game/enemies/BossHealthBar.h"
#include "game/enemies/BossShoot.h"
#include "game/enemies/BossSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShotBehaviour.h"
#include "game/stage/TempSourceMover.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// A run with "Boss Spawn Point" and one boss template, and the boss's shot.
class BossTest : public ShooterFixture {
 protected:
  void SetUp() override {
    ShooterFixture::SetUp();
    // Written before the run starts, which loads what play will need.
    writeTemplate("EnemyBulletBoss", R"({ "name": "EnemyBulletBoss", "tag": "EnemyShot",
      "components": [ { "type": "SphereCollider", "radius": 0.3 },
                      { "type": "DestroyAfterTime", "secondsUntilDestroyed": 20 } ] })");
    startRun();
    frames(2);
    // This template goes straight into the spawner's list below, so unlike the shot it can be
    // written after the run has started.
    kv::SceneObject* boss = writeTemplate("Bosses/Test", R"({ "name": "Test", "tag": "Enemy",
      "components": [ { "type": "Enemy" }, { "type": "BoxCollider", "size": [2, 1, 2] },
                      { "type": "BounceSquishHelper", "effectMode": "Hover" } ],
      "children": [ { "name": "Hull", "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [2, 1, 2] } ] } },
        { "type": "MeshRenderer" } ] } ] })");
    kv::SceneObject* point = world().createObject(names::BossSpawnPoint);
    point->transform().setPosition({16.0f, 2.0f, 1.5f});
    spawner = point->addComponent<BossSpawner>();
    spawner->bosses.push_back({kv::Ref<kv::SceneObject>(boss), "Bosses/Test"});
  }

  // The boss shots made since the last call, in the order they were fired. They are destroyed
  // as they are counted (at the end of the frame), so the next call sees only new ones.
  std::vector<kv::SceneObject*> newShots() {
    std::vector<kv::SceneObject*> found;
    // Shots are gathered first and destroyed after the walk, so the world does not change while it
    // is being visited. Skipping those already being destroyed lets a test call this several times
    // within one frame, as the fan test does, without counting a shot twice. The returned pointers
    // can be read only until that frame ends.
    world().forEachObject([&](kv::SceneObject& object) {
      if (object.name().str() == "EnemyBulletBoss(Clone)" && !object.isDestroying()) {
        found.push_back(&object);
      }
    });
    for (kv::SceneObject* shot : found) world().destroy(shot);
    return found;
  }

  // The shot template lists no Rigidbody, so this is meant for fired shots, which have been given
  // one.
  static kv::Vec3 velocityOf(const kv::SceneObject& shot) {
    return shot.getComponent<kv::Rigidbody>()->velocity();
  }

  // Degrees from straight left, in the lane's plane.
  static float anglefromLeft(const kv::Vec3& velocity) {
    // The absolute value drops the side: a shot 10 degrees towards +z and one 10 degrees towards
    // -z both give 10. Tests that care about the side compare the sign of z themselves.
    return glm::degrees(std::atan2(std::abs(velocity.z), -velocity.x));
  }

  BossSpawner* spawner = nullptr;
};

TEST_F(BossTest, ASectorThreeBossGlidesInQuietlyThenFiresAStraightShotEveryReload) {
  LevelRuntime::currentSector = 3;
  int reports = 0;
  spawner->CreateBoss([&reports] { ++reports; });
  Enemy* boss = spawner->boss();
  ASSERT_NE(boss, nullptr);
  // Three sectors at 12500 each, in line with the 25000 that a sector two boss has in the death
  // test.
  EXPECT_FLOAT_EQ(boss->enemyHealth, 37500.0f);
  EXPECT_FLOAT_EQ(boss->enemyScore, 30000.0f);
  EXPECT_TRUE(boss->getBossMode());
  EXPECT_EQ(boss->transform().localScale(), kv::Vec3(2.5f));
  // Only z comes from the spawn point at (16, 2, 1.5) here; the point's height of 2 is where the
  // glide ends.
  EXPECT_EQ(boss->transform().position(), kv::Vec3(10.0f, 10.0f, 1.5f));

  seconds(1.0f);
  const float gliding = boss->transform().position().y;
  EXPECT_LT(gliding, 10.0f);
  EXPECT_GT(gliding, 2.0f);
  EXPECT_EQ(boss->getComponent<BossShoot>(), nullptr) << "no gun while it glides in";
  seconds(1.1f);
  EXPECT_NEAR(boss->transform().position().y, 2.0f, 0.05f);
  auto* sweep = boss->getComponent<TempSourceMover>();
  ASSERT_NE(sweep, nullptr);
  EXPECT_EQ(sweep->lBound, -6.0f);
  EXPECT_EQ(sweep->uBound, 6.0f);
  sweep->setEnabled(false);  // held where its shots pass beside the ship
  const auto* gun = boss->getComponent<BossShoot>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->reloadTime, 1.25f);
  EXPECT_EQ(gun->shotSpeed, 1.25f);
  EXPECT_TRUE(newShots().empty());

  // The first volley comes once the gun's half second head start and a reload have passed.
  seconds(0.8f);
  std::vector<kv::SceneObject*> shots = newShots();
  ASSERT_EQ(shots.size(), 1u);
  // The gun's shotSpeed is a factor on the ship's flight speed, not a speed of its own.
  const float speed = ship().getComponent<PlayerController>()->flightSpeed * 1.25f;
  EXPECT_NEAR(velocityOf(*shots[0]).x, -speed, 0.05f);
  EXPECT_EQ(velocityOf(*shots[0]).z, 0.0f);
  EXPECT_FLOAT_EQ(shots[0]->transform().position().y, 2.0f);
  EXPECT_NE(shots[0]->getComponent<EnemyShotBehaviour>(), nullptr);
  // Three reloads of 1.25 s. The first shot was already taken out by newShots, so it is not
  // counted again.
  seconds(3.75f);
  EXPECT_EQ(newShots().size(), 3u) << "one shot every 1.25 s";
  EXPECT_EQ(reports, 0);
}

TEST_F(BossTest, VolleysGrowRicherWithTheSector) {
  struct Row {
    int sector;
    std::vector<std::size_t> volleySizes;  // shots per volley seen over many volleys
  };
  // Up to sector 15 every volley has one fixed size. From 16 on the size varies, and 40 volleys
  // have to show each listed size at least once and no other.
  const Row rows[] = {{3, {1}},  {5, {1}},  {8, {2}},           {10, {2}},
                      {12, {3}}, {15, {3}}, {16, {1, 2, 3, 5}}, {30, {1, 2, 3, 5}}};
  for (const Row& row : rows) {
    LevelRuntime::currentSector = row.sector;
    kv::SceneObject* boss = world().createObject("Boss");
    boss->transform().setPosition({10.0f, 2.0f, 0.0f});
    auto* gun = boss->addComponent<BossShoot>();
    gun->shot =
        kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate("EnemyBulletBoss"));
    // At 90 frames a second 18 frames last 0.2 s and 19 about 0.211 s, so the reload ends clearly
    // between two frames and rounding cannot shift it.
    gun->reloadTime = 0.205f;
    std::set<std::size_t> sizes;
    for (int volley = 0; volley < 40; ++volley) {
      frames(19);  // one volley: 0.205 s is passed on the 19th frame
      const std::size_t fired = newShots().size();
      // A window without a shot is left out, since zero is not a volley size.
      if (fired > 0) sizes.insert(fired);
    }
    EXPECT_EQ(sizes, std::set<std::size_t>(row.volleySizes.begin(), row.volleySizes.end()))
        << "sector " << row.sector;
    // The object lasts until the end of the frame and may fire once more. Draining those shots
    // below keeps them out of the next sector's sizes.
    world().destroy(boss);
    frames(1);
    newShots();  // what it fired as it went
  }
}

TEST_F(BossTest, FansSpreadAtTenAndFiveDegreesAndAimedShotsStayLevel) {
  kv::SceneObject* boss = world().createObject("Boss");
  boss->transform().setPosition({10.0f, 5.0f, 3.0f});
  auto* gun = boss->addComponent<BossShoot>();
  gun->shot =
      kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate("EnemyBulletBoss"));
  gun->shotSpeed = 1.25f;
  // Long enough that the gun never fires by itself here, so newShots returns just the volleys
  // called by hand.
  gun->reloadTime = 1000.0f;
  frames(1);
  const float m = ship().getComponent<PlayerController>()->flightSpeed * 1.25f;

  gun->fanShot();
  std::vector<kv::SceneObject*> fan = newShots();
  ASSERT_EQ(fan.size(), 3u);
  for (const kv::SceneObject* shot : fan) EXPECT_NEAR(glm::length(velocityOf(*shot)), m, 1e-3f);
  // Order matters: the centre shot comes first, then the two outer ones.
  EXPECT_NEAR(anglefromLeft(velocityOf(*fan[0])), 0.0f, 1e-3f);
  EXPECT_NEAR(anglefromLeft(velocityOf(*fan[1])), 10.0f, 1e-3f);
  EXPECT_NEAR(anglefromLeft(velocityOf(*fan[2])), 10.0f, 1e-3f);
  // Opposite signs of z give a negative product, which the angle checks above cannot show.
  EXPECT_LT(velocityOf(*fan[1]).z * velocityOf(*fan[2]).z, 0.0f) << "one to each side";

  gun->fanShotSlowPoke();
  std::vector<kv::SceneObject*> slow = newShots();
  ASSERT_EQ(slow.size(), 3u);
  EXPECT_NEAR(velocityOf(*slow[0]).x, -m * 0.5f, 1e-3f) << "the centre shot at half speed";

  gun->fanShotSlowPokes();
  std::vector<kv::SceneObject*> five = newShots();
  ASSERT_EQ(five.size(), 5u);
  // The last two of the five are the inner pair, at half the outer angle and half speed.
  for (std::size_t inner : {3u, 4u}) {
    EXPECT_NEAR(anglefromLeft(velocityOf(*five[inner])), 5.0f, 1e-3f);
    EXPECT_NEAR(glm::length(velocityOf(*five[inner])), m * 0.5f, 1e-3f);
  }

  kv::SceneObject* aimed = gun->singleShotAimed();
  ASSERT_NE(aimed, nullptr);
  EXPECT_EQ(velocityOf(*aimed).y, 0.0f) << "the ship flies lower, but the shot stays level";
  EXPECT_LT(velocityOf(*aimed).z, 0.0f) << "it heads across to the ship";
  newShots();
}

TEST_F(BossTest, ADeadBossReportsOnceAndIsGoneAndOneWithoutACallbackReportsNothing) {
  LevelRuntime::currentSector = 2;
  int reports = 0;
  spawner->CreateBoss([&reports] { ++reports; });
  Enemy* boss = spawner->boss();
  ASSERT_NE(boss, nullptr);
  frames(1);
  // Leaves exactly 1 health, so the next point of damage is the one that kills.
  boss->AddDamage(24999.0f, true);
  EXPECT_EQ(reports, 0) << "a sector two boss has 25000 health";
  boss->AddDamage(1.0f, true);
  EXPECT_EQ(reports, 1);
  // The spawner lets go of the boss at once, while the object itself is looked for only after a
  // frame.
  EXPECT_EQ(spawner->boss(), nullptr);
  frames(1);
  EXPECT_EQ(world().find("Test(Clone)"), nullptr) << "a boss is never reused";

  // The count has to stay at 1 after this second death, which also shows that the first boss's
  // callback is not kept and called again.
  spawner->CreateBoss(nullptr);
  boss = spawner->boss();
  ASSERT_NE(boss, nullptr);
  frames(1);
  boss->AddDamage(1e9f, true);
  frames(1);
  EXPECT_EQ(world().find("Test(Clone)"), nullptr);
  EXPECT_EQ(reports, 1);
}

TEST_F(BossTest, TheHealthBarStaysBelowTheScreensTopBandAndReturnsOverTheBoss) {
  kv::SceneObject* boss = world().createObject("Boss");
  boss->addComponent<Enemy>();
  kv::SceneObject* bar = world().createObject("HealthBar");
  bar->transform().setParent(&boss->transform());
  // This offset is set before the component is added, and it is the one expected back once the
  // boss leaves the band.
  bar->transform().setLocalPosition({0.0f, 0.75f, 1.3f});
  bar->addComponent<BossHealthBar>();
  const kv::Camera* camera = kv::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Screen y grows upwards, so the lower edge of the band is the height less the band's share of
  // it.
  const float highest = static_cast<float>(kv::Screen::height()) * (1.0f - BossHealthBar::kTopBand);

  // Far up the screen: the boss's own position is above the band.
  const kv::Vec3 high =
      camera->screenToWorldPoint({kv::Screen::width() * 0.8f, kv::Screen::height() * 0.97f, 30.0f});
  boss->transform().setPosition(high);
  frames(2);
  EXPECT_NEAR(camera->worldToScreenPoint(bar->transform().position()).y, highest, 1.0f);

  // Back in the middle the bar sits where the template put it.
  boss->transform().setPosition(
      camera->screenToWorldPoint({kv::Screen::width() * 0.5f, kv::Screen::height() * 0.5f, 30.0f}));
  frames(1);
  // The local offset is checked rather than the screen position: holding the bar down earlier must
  // not have replaced the offset it returns to.
  const kv::Vec3 rest = bar->transform().localPosition();
  EXPECT_FLOAT_EQ(rest.x, 0.0f);
  EXPECT_FLOAT_EQ(rest.y, 0.75f);
  EXPECT_FLOAT_EQ(rest.z, 1.3f);
}

}  // namespace
}  // namespace game::test
