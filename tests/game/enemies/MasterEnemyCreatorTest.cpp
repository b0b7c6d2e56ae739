/*
 * Tests the director that decides what comes next on the stage. RandomSpawn draws a kind from 0 to
 * 5, records it in LastGen and keeps what it made in spawned, provided the stage's progress lies
 * inside a window. Since a kind is not drawn twice in a row, tests set LastGen to a kind they do
 * not need and then try seeds until the wanted one comes up. Other tests cover the guns added to
 * enemies, the parts an enemy carries for one use, and the rhythm that calls for spawns over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/BounceSquish.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/GridFormation.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/GenericObstacleCreator.h"
#include "tests/game/enemies/FormationFixture.h"

namespace game::test {
namespace {

// The director on a stage 50 units long: stage progress is 12.5 minus the stage's x.
class DirectorFixture : public FormationFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first: the lines below already use its scratch resources and world.
    FormationFixture::SetUp();
    writeTemplate("Stage/Ground", R"({ "name": "Ground", "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [50, 0.1, 20] } ] } },
      { "type": "MeshRenderer" } ] })");
    stage = world().instantiate(*scratch.engine().resources().loadTemplate("Stage/Ground"));
    // The director finds the stage by this name, so the object must carry it before the window can
    // open.
    stage->setName(names::Stage);
    setProgress(0.0f);
  }

  // The progress formula solved for x: progress 40 puts the stage at x = -27.5.
  void setProgress(float progress) { stage->transform().setPosition({12.5f - progress, 0, 0}); }

  // The director as a scene has it: its values are set before it is first enabled, which
  // starts its rhythm.
  MasterEnemyCreator& director(const kv::Vec3& at = {15.0f, 0.0f, 0.0f}, float spawnTime = 1.8f) {
    kv::SceneObject* holder = world().createObject(names::MasterEnemyCreator);
    holder->setActive(false);
    holder->transform().setPosition(at);
    auto* creator = holder->addComponent<MasterEnemyCreator>();
    creator->SpawnTime = spawnTime;
    holder->setActive(true);
    return *creator;
  }

  // A generic spawn point (obstacle creator over its own pool) named `name` at `at`.
  void creatorAt(const char* name, const std::vector<std::string>& templates, const kv::Vec3& at) {
    // The pool must be made first, because it creates the object that find looks up by name on the
    // next line.
    poolAt(name, templates, at);
    world().find(name)->addComponent<GenericObstacleCreator>();
  }

  // Pairs the loaded template with its path, as the spawners' formation lists want it. The path
  // must have been written with writeTemplate beforehand.
  kv::TemplateRef templateRef(const std::string& path) {
    return {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate(path)), path};
  }

  kv::SceneObject* stage = nullptr;
};

TEST_F(DirectorFixture, ItNeverRepeatsAKindAndANewDirectorNeverStartsWithAFormation) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    kv::Random::seed(seed);
    // A new director for each seed, since the rule about the first kind concerns one that has not
    // spawned yet. No spawn points are set up: the kind is recorded even when there is nothing to
    // make.
    MasterEnemyCreator& spawner = director();
    std::vector<int> kinds;
    for (int cycle = 0; cycle < 12; ++cycle) {
      spawner.RandomSpawn();
      kinds.push_back(spawner.LastGen);
    }
    // Kind 0 is the formation.
    EXPECT_NE(kinds.front(), 0) << "seed " << seed;
    for (std::size_t i = 1; i < kinds.size(); ++i) {
      EXPECT_NE(kinds[i], kinds[i - 1]) << "seed " << seed << " cycle " << i;
      EXPECT_GE(kinds[i], 0);
      EXPECT_LE(kinds[i], 5);
    }
    // The old director is removed and a frame run, so that the next seed has a single director in
    // the world.
    world().destroy(&spawner.object());
    frames(1);
  }
}

TEST_F(DirectorFixture, TheStageWindowRunsFromMinus33To25Inclusive) {
  MasterEnemyCreator& spawner = director();
  // Both ends count as open. The limits and the stage positions they lead to, x = 45.5 and x =
  // -12.5, are exact in a float, so the inclusive comparison is not blurred by rounding.
  const std::pair<float, bool> cases[] = {{-33.0f, true},  {25.0f, true},  {0.0f, true},
                                          {-33.5f, false}, {25.5f, false}, {-80.0f, false}};
  for (const auto& [progress, open] : cases) {
    setProgress(progress);
    EXPECT_EQ(spawner.stageWindowOpen(), open) << "progress " << progress;
  }
}

TEST_F(DirectorFixture, ADirectorSwitchedOnBeforeTheStageFindsItLater) {
  stage->setName("Not yet");  // its scene has not switched the stage on yet
  MasterEnemyCreator& spawner = director();
  // Without a stage the window counts as closed. The failed lookup must not be remembered: no
  // frame runs before the next check, so the later call has to look again by itself.
  EXPECT_FALSE(spawner.stageWindowOpen());
  stage->setName(names::Stage);
  EXPECT_TRUE(spawner.stageWindowOpen());
}

TEST_F(DirectorFixture, WithTheWindowClosedNothingIsSpawnedAndTheLastKindStays) {
  spawnPoint("Air Enemy Spawn Point", 1);
  writeTemplate("Formations/One", R"({ "name": "One", "components": [
    { "type": "ObjectLevel", "level": "ANY" }, { "type": "GridFormation", "enemyRows": 1, "enemyColumns": 1 } ] })");
  world()
      .createObject("Formation Spawner")
      ->addComponent<FormationSpawner>()
      ->formations.push_back(templateRef("Formations/One"));
  MasterEnemyCreator& spawner = director();
  // Any kind but 3 could follow, the formation included, so the closed window is what holds the
  // director back.
  spawner.LastGen = 3;
  setProgress(40.0f);
  // Counted after the setup is complete, so a later difference could only come from RandomSpawn.
  const std::size_t objects = world().objectCount();
  for (int cycle = 0; cycle < 30; ++cycle) spawner.RandomSpawn();
  EXPECT_EQ(spawner.LastGen, 3);
  EXPECT_EQ(world().objectCount(), objects);
}

TEST_F(DirectorFixture, AFormationWithAGroundObstacleKeepsToTheMiddleAheadOfIt) {
  spawnPoint("Air Enemy Spawn Point", 1, {15.0f, 2.0f, 3.0f});
  writeTemplate("Formations/One", R"({ "name": "One", "components": [
    { "type": "ObjectLevel", "level": "ANY" }, { "type": "GridFormation", "enemyRows": 1, "enemyColumns": 1 } ] })");
  world()
      .createObject("Formation Spawner")
      ->addComponent<FormationSpawner>()
      ->formations.push_back(templateRef("Formations/One"));
  writeTemplate("Obstacles/Rock", R"({ "name": "Rock", "components": [
    { "type": "ObjectLevel", "level": "ANY" }, { "type": "MeshRenderer" } ] })");
  creatorAt("Ground Obstacle Spawn", {"Obstacles/Rock"}, {20.0f, 0.0f, -2.0f});
  MasterEnemyCreator& spawner = director();
  bool seen = false;
  // Whether an obstacle joins the formation is left to chance, so seeds are tried until one gives
  // both. LastGen is set to 5 on each try to keep kind 0 open to the draw.
  for (std::uint64_t seed = 1; seed <= 2000 && !seen; ++seed) {
    kv::Random::seed(seed);
    spawner.LastGen = 5;
    spawner.RandomSpawn();
    kv::SceneObject* rock = world().find("Rock");
    if (spawner.LastGen != 0 || !spawner.spawned || !rock) {
      if (kv::SceneObject* formation = spawner.spawned.get()) formation->setActive(false);
      // Switched off, the rock is free again for the next seed.
      if (rock) rock->setActive(false);
      continue;
    }
    seen = true;
    // The spawn point is at (15, 2, 3): the formation comes 2 units nearer along x, is centred to
    // z = 0 and keeps its height.
    EXPECT_LT(glm::distance(spawner.spawned->transform().position(), kv::Vec3(13, 2, 0)), 1e-5f);
    // The rock moves 4 units further back than its spawn point, from x = 20 to 24, so 11 units
    // separate the two.
    EXPECT_LT(glm::distance(rock->transform().position(), kv::Vec3(24, 0, -2)), 1e-5f);
  }
  EXPECT_TRUE(seen) << "no seed gave a formation with an obstacle";
}

TEST_F(DirectorFixture, AGunsReloadTimeFollowsTheLevelItWasAddedAt) {
  MasterEnemyCreator& spawner = director();
  // The empty level and the unknown Level9 fall back to 2 s. Level2.5 also gets 2 s, not a value
  // between its neighbours' 1.5 s and 1 s.
  const std::pair<const char*, float> cases[] = {
      {"Level1", 2.0f},   {"", 2.0f},       {"Level1.5", 1.75f}, {"Level2", 1.5f},
      {"Level2.5", 2.0f}, {"Level3", 1.0f}, {"Level9", 2.0f}};
  for (const auto& [level, reload] : cases) {
    kv::SceneObject* enemy = world().createObject("Enemy");
    spawner.level = level;
    spawner.AddEnemyShot(*enemy);
    const auto* gun = enemy->getComponent<EnemyShoot>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->reloadTime, reload) << "level \"" << level << "\"";
    EXPECT_EQ(gun->shotSpeed, 1.75f);
    // Asked again, the object keeps one gun.
    spawner.AddEnemyShot(*enemy);
    // All guns are collected, because getComponent returns one and would not reveal a second.
    std::vector<EnemyShoot*> guns;
    enemy->getComponents(guns);
    EXPECT_EQ(guns.size(), 1u);
  }
}

// A kill switches the enemy off, which asks for what it carried for that use to be destroyed at
// the end of the frame; handed out again before then, it must get those parts afresh.
TEST_F(DirectorFixture, AnEnemyKilledAndHandedOutAgainInOneFrameGetsItsPerUsePartsAfresh) {
  // A standalone enemy's gun.
  MasterEnemyCreator& spawner = director();
  kv::SceneObject* gunner = spawn("Enemies/Gunner", enemyJson("Gunner"), {20, 2, 0});
  spawner.AddEnemyShot(*gunner);
  frames(1);
  gunner->setActive(false);  // killed
  gunner->setActive(true);   // and spawned again
  // The old gun is still attached but due to go at the end of this frame. Treating it as the
  // enemy's gun would leave the new use without one.
  spawner.AddEnemyShot(*gunner);
  // The check has to wait for this frame's end, when the old gun is gone and only a fresh one can
  // be found.
  frames(1);
  EXPECT_NE(gunner->getComponent<EnemyShoot>(), nullptr) << "the new use has a gun";

  // A baby formation's member: its marker makes it die from any hit.
  spawnPoint("Air Enemy Spawn Point", 1);
  writeTemplate("Formations/One", R"({ "name": "One", "components": [
    { "type": "ObjectLevel", "level": "ANY" },
    { "type": "GridFormation", "enemyRows": 1, "enemyColumns": 1 } ] })");
  auto* formations = world().createObject("Formation Spawner")->addComponent<FormationSpawner>();
  formations->formations.push_back(templateRef("Formations/One"));
  kv::SceneObject* first = formations->Create("Level2.5", true);
  ASSERT_NE(first, nullptr);
  kv::SceneObject& baby = *first->getComponent<GridFormation>()->enemies[0];
  frames(1);
  baby.setActive(false);  // killed
  kv::SceneObject* second = formations->Create("Level2.5", true);
  ASSERT_NE(second, nullptr);
  // Confirms that the same copy came back within the frame; with another copy the test would not
  // reach the case it is about.
  ASSERT_EQ(second->getComponent<GridFormation>()->enemies[0].get(), &baby);
  frames(1);
  ASSERT_TRUE(baby.activeInHierarchy());
  // The damage is tiny, so that the death comes from the baby marker and not from the size of the
  // hit.
  baby.getComponent<Enemy>()->AddDamage(0.01f, false);
  EXPECT_FALSE(baby.activeInHierarchy()) << "a baby again, it dies from any hit";
}

TEST_F(DirectorFixture, SingleEnemiesComeWithAGunAndTheirBounceExceptTheMissileLauncher) {
  writeTemplate("Enemies/misslelauncher_lvl1", enemyJson("misslelauncher_lvl1", "ANY"));
  writeTemplate("Enemies/crawler", enemyJson("crawler", "ANY"));
  // The drone's template carries a helper with the mode Hover; the spawned enemy must end up with
  // a BounceSquish in that mode.
  writeTemplate(
      "Enemies/drone",
      enemyJson("drone", "ANY", R"(, { "type": "BounceSquishHelper", "effectMode": "Hover" })"));
  creatorAt("Ground Spawn Standalone", {"Enemies/misslelauncher_lvl1", "Enemies/crawler"},
            {20, 0, 0});
  creatorAt("Air Spawn Standalone", {"Enemies/drone"}, {20, 2, 0});
  MasterEnemyCreator& spawner = director();
  bool launcher = false, crawler = false, drone = false;
  for (std::uint64_t seed = 1; seed <= 500 && !(launcher && crawler && drone); ++seed) {
    kv::Random::seed(seed);
    // Kinds 1 and 2 are the single enemies, so the last kind is set to 3 to keep both open to the
    // draw.
    spawner.LastGen = 3;
    spawner.RandomSpawn();
    kv::SceneObject* made = spawner.spawned.get();
    if (!made || (spawner.LastGen != 1 && spawner.LastGen != 2)) continue;
    const bool armed = made->getComponent<EnemyShoot>() != nullptr;
    const std::string name = made->name().str();
    if (name == "misslelauncher_lvl1") {
      launcher = true;
      EXPECT_FALSE(armed);
      continue;  // stays in use, so the crawler serves the next ground request
    }
    if (name == "crawler") {
      crawler = true;
      EXPECT_TRUE(armed);
    } else if (name == "drone") {
      drone = true;
      EXPECT_TRUE(armed);
      const auto* bounce = made->getComponent<BounceSquish>();
      ASSERT_NE(bounce, nullptr);
      EXPECT_EQ(bounce->effectMode, BounceSquish::EffectMode::Hover);
    }
    // Switching the enemy off frees its copy, and the frame lets its gun be destroyed before the
    // copy is used again.
    made->setActive(false);
    frames(1);
  }
  // Fails if 500 seeds did not show all three enemies, in which case some checks above never ran.
  EXPECT_TRUE(launcher && crawler && drone);
}

TEST_F(DirectorFixture, NoCoinFormationWhileAPoleStandsButTheKindIsRecorded) {
  writeTemplate(
      "Coins/Coin",
      R"({ "name": "Coin", "components": [ { "type": "ObjectLevel", "level": "ANY" } ] })");
  writeTemplate("CoinFormations/Line", R"({ "name": "Line", "components": [
    { "type": "ObjectLevel", "level": "ANY" },
    { "type": "GridFormation", "spawnLocation": "Coin", "enemyRows": 3, "enemyColumns": 1 } ] })");
  poolAt("Coin Spawn Point", {"Coins/Coin"}, {15, 2, 0});
  // The pool, the coins and the formation are complete, so the pole is the one thing that stops
  // the coins.
  world()
      .find("Coin Spawn Point")
      ->addComponent<CoinFormationSpawner>()
      ->formations.push_back(templateRef("CoinFormations/Line"));
  world().createObject("Pole")->setTag(tags::Pole);
  MasterEnemyCreator& spawner = director();
  int fours = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    kv::Random::seed(seed);
    spawner.LastGen = 0;
    spawner.RandomSpawn();
    if (spawner.LastGen != 4) continue;
    ++fours;
    // Kind 4 is the coin formation: it is recorded in LastGen although nothing was made.
    EXPECT_FALSE(spawner.spawned);
  }
  // Without a single 4 the loop would pass with nothing checked.
  EXPECT_GT(fours, 0);
}

TEST_F(DirectorFixture, OneSpawnEverySpawnTimeWithTheMarkerMovedHalfWay) {
  for (const float spawnTime : {1.8f, 0.55f}) {
    kv::SceneObject* marker = world().createObject("Marker");
    marker->setTag(tags::ScoreMarker);
    marker->transform().setPosition({40.0f, 1.0f, 2.0f});
    MasterEnemyCreator& spawner = director({15.0f, 0.0f, 0.0f}, spawnTime);
    std::vector<int> spawnFrames;
    int last = spawner.LastGen;
    // Five and a half cycles at 90 frames a second, about 891 frames for 1.8 s. The spare half
    // leaves room for five spawns that each run a little late, but not for a sixth.
    for (int frame = 1; frame <= static_cast<int>(spawnTime * 5.5f * 90.0f); ++frame) {
      frames(1);
      // A change of LastGen is enough to detect a spawn, because a kind never repeats and a new
      // director does not start with 0.
      if (spawner.LastGen != last) spawnFrames.push_back(frame);
      last = spawner.LastGen;
    }
    ASSERT_EQ(spawnFrames.size(), 5u) << "SpawnTime " << spawnTime;
    // Each half of a cycle ends on the first frame after its wait.
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
      const float interval = static_cast<float>(spawnFrames[i] - spawnFrames[i - 1]) / 90.0f;
      EXPECT_GE(interval, spawnTime - 1e-4f) << "SpawnTime " << spawnTime;
      // Either half may overrun by up to a frame, hence two frames of slack. For 0.55 s a half is
      // 24.75 frames, which rounds up to 25, so spawns come about 50 frames or 0.556 s apart.
      EXPECT_LE(interval, spawnTime + 2.0f / 90.0f + 1e-4f) << "SpawnTime " << spawnTime;
    }
    // Only x is taken from the director; the marker keeps its own height and depth.
    EXPECT_EQ(marker->transform().position(), kv::Vec3(15.0f, 1.0f, 2.0f));
    // Losing the tag keeps a marker that has been placed from being found by it again in a later
    // cycle.
    EXPECT_TRUE(marker->compareTag("Untagged"));
    world().destroy(&spawner.object());
    frames(1);
  }
}

}  // namespace
}  // namespace game::test
