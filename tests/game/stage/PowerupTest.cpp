/*
 * Runs pickups from their templates against the ship of a full run and checks what the ship, its
 * guns, the spawn points and the camera look like afterwards. Most tests read a baseline, put a
 * pickup on the ship, step a few frames or a stretch of game time, and compare. Some add the
 * powerup component straight to the ship instead, which leaves the pickup's own collision handling
 * out of the picture. Effects start and end over time, so the length of each step decides which
 * phase a check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/ComponentHelper.h"
#include "game/enemies/Enemy.h"
#include "game/run/CameraShake.h"
#include "game/run/SpeedBoost.h"
#include "game/run/Weapon.h"
#include "game/run/WeaponController.h"
#include "game/scoring/UserInterface.h"
#include "game/stage/GenericObstacleMove.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/PowerupPickup.h"
#include "game/stage/PowerupSpeed.h"
#include "game/stage/PowerupWeapon.h"
#include "game/stage/TempSourceMover.h"
#include "tests/game/run/RunScenario.h"

namespace game::test {
namespace {

// The pickups of the real game in its real run: the ship at x = -5, the stage quiet so that
// nothing but the test's own pickups and enemies reaches it.
class PowerupTest : public RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
    seconds(0.5);
  }

  // A pickup from its template, placed on the ship (or `offset` away from it), standing still
  // there: the world would carry it past.
  kv::SceneObject* pickupAtShip(const std::string& name, kv::Vec3 offset = kv::Vec3(0.0f)) {
    const kv::SceneObject* original = kv::Resources::current().loadTemplate("Powerups/" + name);
    EXPECT_NE(original, nullptr) << name;
    kv::SceneObject* pickup = world().instantiate(*original, ship->transform().position() + offset,
                                                  kv::eulerToQuat({45.0f, 90.0f, 0.0f}));
    pickup->getComponent<GenericObstacleMove>()->setEnabled(false);
    return pickup;
  }

  // Counts the components instead of testing for one, because the ship can carry several at a time
  // and a second shield would go unnoticed in a null check.
  int shieldsOnShip() const {
    std::vector<PowerupInvincible*> shields;
    ship->getComponents(shields);
    return static_cast<int>(shields.size());
  }

  // The mount must be the name of a child found from the ship's transform that carries a Weapon.
  // The reference goes to the live component, so assigning through it changes the gun in the run.
  Weapon& gun(const char* mount) {
    return *ship->transform().find(mount)->object().getComponent<Weapon>();
  }
  WeaponController& weapons() { return *ship->getComponent<WeaponController>(); }
  MasterEnemyCreator& director() {
    return *world().find(names::MasterEnemyCreator)->getComponent<MasterEnemyCreator>();
  }
  kv::ParticleSystem& flame(const char* side) {
    return *ship->transform().find(side)->object().getComponent<kv::ParticleSystem>();
  }
  // Lists the speeds in the order the tag search yields the spawn points and skips those without a
  // TempSourceMover. Two results compare equal only if the same points are found in the same
  // order, so tests take one list before the effect and one after.
  std::vector<float> sweepSpeeds() {
    std::vector<kv::SceneObject*> spawnPoints;
    world().findAllWithTag(tags::SpawnPoint, spawnPoints);
    std::vector<float> speeds;
    for (const kv::SceneObject* spawnPoint : spawnPoints) {
      if (const auto* mover = spawnPoint->getComponent<TempSourceMover>()) {
        speeds.push_back(mover->speed);
      }
    }
    return speeds;
  }
};

TEST_F(PowerupTest, APickupTouchedByTheShipAndItsShieldAtOnceGivesItsBenefitOnce) {
  // Adding the shield directly gives the ship a second thing to be touched by before the pickup
  // appears. The pickup then meets both at once, and counting each touch would raise the level by
  // two instead of one.
  ship->addComponent<PowerupInvincible>();
  runFrames(2);
  ASSERT_NE(world().find("PowerupShield"), nullptr);
  const int level = weapons().weaponLevel;

  kv::SceneObject* pickup = pickupAtShip("WeaponPowerup");
  runFrames(3);
  EXPECT_EQ(weapons().weaponLevel, level + 1);
  // This has to be read before the wait below, since the pickup object is expected to be gone by
  // then. The flag is what marks a pickup as already touched.
  EXPECT_TRUE(pickup->getComponent<PowerupPickup>()->ignoreCollision);
  seconds(0.15);
  EXPECT_EQ(world().find("WeaponPowerup(Clone)"), nullptr) << "consumed a tenth of a second later";
  EXPECT_EQ(weapons().weaponLevel, level + 1);
}

TEST_F(PowerupTest, EachPickupAddsTheBehaviourItNamesAndAnUnknownNameNothing) {
  // The last column tells whether the behaviour is still on the ship two frames later. The weapon
  // upgrade does its work at once and removes itself, so its absence is the expected result there.
  const struct {
    const char* pickup;
    const char* script;
    bool staysOnShip;
  } cases[] = {{"ShieldPowerup", "PowerupInvincible", true},
               {"SpeedPowerup", "PowerupSpeed", true},
               {"WeaponSpeedPowerup", "PowerupWeaponSpeed", true},
               {"WeaponPowerup", "PowerupWeapon", false}};
  // The ship keeps what earlier cases added. The shield case comes before the burst, and a shield
  // pickup taken during a burst is expected to add nothing, so swapping the two would weaken the
  // shield case.
  for (const auto& c : cases) {
    kv::SceneObject* pickup = pickupAtShip(c.pickup);
    EXPECT_EQ(pickup->getComponent<PowerupPickup>()->PowerupScript, kv::Name(c.script));
    runFrames(2);
    EXPECT_EQ(kv::hasComponentNamed(*ship, c.script), c.staysOnShip) << c.pickup;
  }

  kv::SceneObject* unknown = pickupAtShip("WeaponPowerup", {0.0f, 0.0f, 1.0f});
  // The name is replaced before the next frame runs, so the ship touches a pickup that already
  // carries the unknown name.
  unknown->getComponent<PowerupPickup>()->PowerupScript = "NoSuchPowerup";
  // Comparing the total number of components catches an addition of whatever type, which a lookup
  // by name could not do for a name that matches nothing.
  const std::size_t components = ship->componentCount();
  seconds(0.2);
  EXPECT_EQ(ship->componentCount(), components);
  EXPECT_FALSE(unknown->activeInHierarchy() && world().find("WeaponPowerup(Clone)"))
      << "consumed all the same";
}

TEST_F(PowerupTest, AShieldOrBurstPickupWhileTheShipHasOneStaysInertAndGivesNothing) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas below capture nothing; each receives
    // the ship as its argument.
    void (*shield)(kv::SceneObject& ship);
    const char* pickup;
  };
  const Case cases[] = {
      {"a shield pickup", [](kv::SceneObject& s) { s.addComponent<PowerupInvincible>(); },
       "ShieldPowerup"},
      {"a burst", [](kv::SceneObject& s) { s.addComponent<PowerupSpeed>(); }, "ShieldPowerup"},
      {"a continued run",
       [](kv::SceneObject& s) { s.addComponent<PowerupInvincible>()->EnableInvincibility(5.0f); },
       "ShieldPowerup"},
      {"a burst", [](kv::SceneObject& s) { s.addComponent<PowerupSpeed>(); }, "SpeedPowerup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pickup) + " during " + c.how);
    c.shield(*ship);
    // A burst waits 0.05 s before it starts and then brings a shield of its own. The baselines
    // below must be read after that, or the burst's own additions would be blamed on the pickup.
    seconds(0.2);
    const int shields = shieldsOnShip();
    const std::size_t components = ship->componentCount();
    kv::SceneObject* pickup = pickupAtShip(c.pickup, {0.5f, 0.0f, 0.0f});
    // Half a second is well past the tenth of a second after which a pickup that was taken
    // disappears, so one that is still active here was refused and not merely waiting to go.
    seconds(0.5);
    EXPECT_TRUE(pickup->getComponent<PowerupPickup>()->ignoreCollision);
    EXPECT_TRUE(pickup->activeInHierarchy()) << "stays where it is";
    EXPECT_EQ(shieldsOnShip(), shields);
    EXPECT_EQ(ship->componentCount(), components);
    // The next case starts from a ship without either.
    world().destroy(pickup);
    // Ending the burst does not end its invincibility, which outlasts it, so the shields are
    // collected and disabled separately. They are gathered into a list first, so that disabling
    // one cannot disturb the walk over the ship's components.
    if (auto* burst = ship->getComponent<PowerupSpeed>()) burst->StopSpeedPowerup();
    std::vector<PowerupInvincible*> shieldsLeft;
    ship->getComponents(shieldsLeft);
    for (PowerupInvincible* shield : shieldsLeft) shield->DisableInvincibility();
    runFrames(2);
    // Assertions that stop the test are used here because a leftover shield or burst would make
    // the next case start from the wrong state.
    ASSERT_EQ(shieldsOnShip(), 0);
    ASSERT_EQ(ship->getComponent<PowerupSpeed>(), nullptr);
  }
}

TEST_F(PowerupTest, AFireRateUpgradeTakesAnEightiethOffBothInnerGunsUnlessTheLeftHitsItsFloor) {
  // Each upgrade takes 0.0125 s off: 0.25 becomes 0.2375 and 0.055 becomes 0.0425. With the left
  // gun at 0.06 the result would be 0.0475, below the floor of 0.05, so neither gun changes.
  const struct {
    float left, right, floor;
    float leftAfter, rightAfter;
  } cases[] = {
      {0.25f, 0.25f, 0.05f, 0.2375f, 0.2375f},
      // Only the left gun is asked: the right one goes below its floor with it.
      {0.25f, 0.055f, 0.05f, 0.2375f, 0.0425f},
      {0.06f, 0.25f, 0.05f, 0.06f, 0.25f},
      {0.05f, 0.25f, 0.05f, 0.05f, 0.25f},
  };
  for (const auto& c : cases) {
    gun("Inner Left Weapon").reloadTime = c.left;
    gun("Inner Left Weapon").minReloadTime = c.floor;
    gun("Inner Right Weapon").reloadTime = c.right;
    pickupAtShip("WeaponSpeedPowerup");
    runFrames(3);
    EXPECT_FLOAT_EQ(gun("Inner Left Weapon").reloadTime, c.leftAfter) << c.left;
    EXPECT_FLOAT_EQ(gun("Inner Right Weapon").reloadTime, c.rightAfter) << c.left;
  }
  // Upgrades stack.
  gun("Inner Left Weapon").reloadTime = 0.25f;
  // Both pickups are taken within the same three frames and both must count: 0.25 - 2 * 0.0125 =
  // 0.225, still far above the floor of 0.05 left by the last case.
  pickupAtShip("WeaponSpeedPowerup");
  pickupAtShip("WeaponSpeedPowerup", {0.0f, 0.0f, 0.5f});
  runFrames(3);
  EXPECT_FLOAT_EQ(gun("Inner Left Weapon").reloadTime, 0.225f);
}

TEST_F(PowerupTest, AWeaponUpgradeRaisesTheLevelUntilTheHighestThereIs) {
  std::vector<int> levels;
  // Seven pickups are two more than the five levels need, so the last two show that the level
  // stays at 5. A spent pickup still exists after three frames, so earlier ones must not count
  // again while the next is taken.
  for (int i = 0; i < 7; ++i) {
    pickupAtShip("WeaponPowerup");
    runFrames(3);
    levels.push_back(weapons().weaponLevel);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_EQ(ship->getComponent<PowerupWeapon>(), nullptr) << "it removes itself";
}

TEST_F(PowerupTest, ABurstRunsFiveSecondsAtFiftyInvincibleForSixAndPutsEverythingBack) {
  // These values are read before the pickup is placed, because the burst overwrites them and the
  // end of the test expects each of them back.
  const float speed = controller->flightSpeed;
  const float spawnTime = director().SpawnTime;
  const std::vector<float> sweeps = sweepSpeeds();
  const float flameMin = flame("Engine Particles Left").minSize;
  const kv::Vec3 cameraRest = world().find(names::Camera)->transform().localPosition();
  ASSERT_FALSE(sweeps.empty());

  pickupAtShip("SpeedPowerup");
  seconds(0.2);
  ASSERT_NE(ship->getComponent<PowerupSpeed>(), nullptr);
  EXPECT_EQ(controller->flightSpeed, 50.0f);
  EXPECT_EQ(director().SpawnTime, 0.3f);
  EXPECT_EQ(flame("Engine Particles Right").minSize, 1.5f);
  EXPECT_FALSE(ship->getComponent<kv::Collider>()->enabled());
  EXPECT_NE(world().find(names::Camera)->getComponent<CameraShake>(), nullptr);
  EXPECT_NE(ship->getComponent<PowerupInvincible>(), nullptr);
  EXPECT_NE(world().find("PowerupShield"), nullptr);
  // The obstacle and formation spawn points sweep at the burst's speed, the others keep theirs.
  const std::vector<float> bursting = sweepSpeeds();
  EXPECT_NE(std::count(bursting.begin(), bursting.end(), 50.0f), 0);
  // The hit is delivered by a direct call because the ship's collider is off during the burst.
  // That way the check covers the invincibility itself and not just the lack of contact.
  controller->EnemyHit();
  EXPECT_FALSE(controller->isDying);

  seconds(4.0);  // 4.2 s in: the shield has gone, the burst goes on
  EXPECT_EQ(world().find("PowerupShield"), nullptr);
  EXPECT_EQ(controller->flightSpeed, 50.0f);

  seconds(1.0);  // 5.2 s in: the burst is over, the ship still cannot be hurt
  EXPECT_EQ(ship->getComponent<PowerupSpeed>(), nullptr);
  EXPECT_FLOAT_EQ(controller->flightSpeed, speed);
  EXPECT_EQ(director().SpawnTime, spawnTime);
  EXPECT_EQ(sweepSpeeds(), sweeps);
  EXPECT_EQ(flame("Engine Particles Left").minSize, flameMin);
  EXPECT_TRUE(ship->getComponent<kv::Collider>()->enabled());
  EXPECT_EQ(world().find(names::Camera)->getComponent<CameraShake>(), nullptr);
  EXPECT_EQ(world().find(names::Camera)->transform().localPosition(), cameraRest);
  // The component outlives the visible shield: the PowerupShield object is gone by 4.2 s, while
  // the component still protects the ship at 5.2 s and has left by 6.2 s.
  EXPECT_NE(ship->getComponent<PowerupInvincible>(), nullptr);

  seconds(1.0);  // 6.2 s in
  EXPECT_EQ(ship->getComponent<PowerupInvincible>(), nullptr);
}

TEST_F(PowerupTest, ABurstTakenWhileBoostingReturnsTheShipToItsSpeedFromBeforeTheBoost) {
  auto* display = world().find(names::EventSystem)->getComponent<UserInterface>();
  ASSERT_NE(display, nullptr);
  const float speed = controller->flightSpeed;
  const float spawnTime = director().SpawnTime;
  const float flameMax = flame("Engine Particles Left").maxSize;
  // The tank is a static member, so this sets it for the whole program and not for one ship. It is
  // filled before the button goes down.
  PlayerController::boostTank = 1.0f;
  display->BoostButtonDown();
  runFrames(3);
  ASSERT_NE(ship->getComponent<SpeedBoost>(), nullptr);
  // Without a real rise in speed here, a burst that wrongly remembered the boosted speed would
  // still pass the final comparison.
  ASSERT_GT(controller->flightSpeed, speed);

  pickupAtShip("SpeedPowerup");
  seconds(0.2);
  EXPECT_EQ(ship->getComponent<SpeedBoost>(), nullptr) << "the burst took over";
  EXPECT_EQ(controller->flightSpeed, 50.0f);
  // The button is released only after the burst has replaced the boost, so letting go must not
  // disturb the speed that is restored later.
  display->BoostButtonUp();

  seconds(5.0);
  EXPECT_EQ(ship->getComponent<PowerupSpeed>(), nullptr);
  EXPECT_FLOAT_EQ(controller->flightSpeed, speed);
  EXPECT_EQ(director().SpawnTime, spawnTime);
  EXPECT_EQ(flame("Engine Particles Left").maxSize, flameMax);
}

TEST_F(PowerupTest, ABurstRemovedBeforeItStartedLeavesTheSpawnPointsAndTheShipAlone) {
  const std::vector<float> sweeps = sweepSpeeds();
  const float speed = controller->flightSpeed;
  auto* burst = ship->addComponent<PowerupSpeed>();
  runFrames(1);  // started; its burst waits 0.05 s
  world().destroy(burst);
  runFrames(1);
  // Half a second is ten times the burst's 0.05 s wait, so a start that was still pending after
  // the removal would show in the checks below.
  seconds(0.5);
  EXPECT_EQ(sweepSpeeds(), sweeps);
  // Where the speed ramp took it meanwhile.
  EXPECT_NEAR(controller->flightSpeed, speed, 0.05f);
  EXPECT_TRUE(ship->getComponent<kv::Collider>()->enabled());
  EXPECT_EQ(ship->getComponent<PowerupInvincible>(), nullptr);
}

TEST_F(PowerupTest, EnemiesInsideTheShieldTakeTwoThousandDamageEveryFrame) {
  // The ship's guns hold their fire and the shots in flight leave: only the shield hurts.
  std::vector<Weapon*> guns;
  ship->getComponentsInChildren(guns);
  // A reload time of a million seconds keeps the guns silent for the whole test, and the two
  // seconds after it let earlier shots leave.
  for (Weapon* mount : guns) mount->reloadTime = 1e6f;
  seconds(2.0);
  const kv::SceneObject* original = kv::Resources::current().loadTemplate("Enemies/Air/drone_lvl1");
  ASSERT_NE(original, nullptr);
  const kv::Vec3 at = ship->transform().position();
  kv::SceneObject* inside =
      world().instantiate(*original, at + kv::Vec3(1.5f, 0.0f, 0.0f), kv::kIdentityRotation);
  kv::SceneObject* outside =
      world().instantiate(*original, at + kv::Vec3(0.0f, 0.0f, 4.0f), kv::kIdentityRotation);
  for (kv::SceneObject* enemy : {inside, outside}) {
    // With their movers off the enemies keep their distance, 1.5 units along x for one and 4 units
    // along z for the other. The huge health keeps the inner one alive through every hit.
    enemy->getComponent<GenericObstacleMove>()->setEnabled(false);
    enemy->getComponent<Enemy>()->enemyHealth = 1e6f;
  }
  runFrames(1);
  ship->addComponent<PowerupInvincible>();
  runFrames(5);
  // Five frames at 2000 each take 10,000 and leave 990,000, so the damage must land in every
  // frame, including the first after the shield is added.
  EXPECT_FLOAT_EQ(inside->getComponent<Enemy>()->enemyHealthRemain, 1e6f - 5 * 2000.0f);
  EXPECT_FLOAT_EQ(outside->getComponent<Enemy>()->enemyHealthRemain, 1e6f);
}

TEST_F(PowerupTest, TheRunsRandomSpawnsArePickupsThatGiveWhatTheirTemplateIsFor) {
  // The spawns are random, so many are drawn to get a mixed sample; no particular template is
  // required to appear.
  for (int i = 0; i < 40; ++i) runtime->RandomSpawnPowerup();
  runFrames(1);
  std::vector<PowerupPickup*> pickups;
  world().findObjectsOfType(pickups);
  ASSERT_FALSE(pickups.empty());
  for (const PowerupPickup* pickup : pickups) {
    // A pickup whose name resolves to no component type would be consumed and give nothing, like
    // the unknown name tested above.
    EXPECT_NE(ComponentHelper::GetComponentTypeByName(pickup->PowerupScript), nullptr)
        << pickup->object().name().str();
  }
}

}  // namespace
}  // namespace game::test
