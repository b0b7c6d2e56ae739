/*
 * Puts coins, the festival field and the coin formation spawner into a live run and watches them
 * over frames and seconds. One fixture starts the run and places coins and shields; the second
 * builds on it with a coin template, formation templates and a spawn point that carries both the
 * coin pool and the spawner. The tests act by placing, moving, switching or destroying objects and
 * by changing the run's distance, then step the engine and read what became of them. The coin
 * totals they expect are absolute, so they rely on the count standing at 0 when a test's run
 * begins.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/enemies/EnemyFormation.h"
#include "game/enemies/ObjectPooler.h"
#include "game/stage/CoinCollect.h"
#include "game/stage/CoinFestivalField.h"
#include "game/stage/CoinFormationSpawner.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// The extra text is spliced in right behind the last component, so it has to bring its own leading
// comma; the empty default leaves the list valid as it is.
std::string coinJson(const char* extra = "") {
  return std::string(R"({ "name": "Coin", "tag": "Coin", "components": [
    { "type": "ObjectLevel", "level": "ANY" },
    { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "cylinder", "radius": 0.5, "height": 0.1 } ] } },
    { "type": "MeshRenderer" },
    { "type": "BoxCollider", "isTrigger": true },
    { "type": "AudioSource", "clip": "Sounds/coin", "playOnAwake": false },
    { "type": "Animator", "entry": "spin", "states": [ { "name": "spin", "loop": true, "rotation": [
      { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] } ] } ] },
    { "type": "CoinCollect" })") +
         extra + " ] }";
}

class CoinFixture : public ShooterFixture {
 protected:
  void SetUp() override {
    ShooterFixture::SetUp();
    startRun();
    frames(2);
  }

  kv::SceneObject* coin(const kv::Vec3& at, const char* extra = "") {
    // The running number gives each coin a path of its own (Coins/C1, Coins/C2), so coins with
    // different extra components never share one.
    ++coins_;
    return spawn("Coins/C" + std::to_string(coins_), coinJson(extra), at);
  }

  // A shield like the one a boost or the shield powerup puts around the ship.
  kv::SceneObject* shieldAt(const kv::Vec3& at) {
    kv::SceneObject* made = spawn("Shield", R"({ "name": "Shield", "tag": "Shield", "components": [
      { "type": "SphereCollider", "isTrigger": true, "radius": 1 } ] })",
                                  at);
    return made;
  }

  kv::Vec3 shipAt() { return ship().transform().position(); }

 private:
  int coins_ = 0;
};

TEST_F(CoinFixture, ACoinInReachOfShipAndShieldCountsOnceUntilItComesBackIntoUse) {
  kv::SceneObject* c = coin(shipAt() + kv::Vec3(1.0f, 0.0f, 0.0f));
  // The shield's centre lies 0.5 from the coin and its radius is 1, so ship and shield both touch
  // the coin in the same frames. Counting per toucher would give 2.
  shieldAt(shipAt() + kv::Vec3(1.5f, 0.0f, 0.0f));
  frames(2);
  EXPECT_EQ(PlayerController::coinsCollected, 1);
  EXPECT_TRUE(c->getComponent<CoinCollect>()->isCollected);
  EXPECT_EQ(c->getComponent<kv::Animator>()->speed(), 5.0f);
  EXPECT_EQ(c->transform().localScale(), kv::Vec3(0.4f));
  // The two waits add up to 1.1 s: the first check falls in the middle of the pick-up, the second
  // just after it has ended. The spin speed of 5 seen above must be back at 1 by then, or the next
  // use would start with it.
  seconds(0.5f);
  EXPECT_EQ(PlayerController::coinsCollected, 1) << "a collected coin is not counted again";
  seconds(0.6f);
  EXPECT_FALSE(c->activeSelf()) << "switched off a second after it was taken";
  EXPECT_FALSE(c->getComponent<CoinCollect>()->isCollected);
  EXPECT_EQ(c->getComponent<kv::Animator>()->speed(), 1.0f);
  c->setActive(true);  // the pool hands it out again, still in reach
  // Nothing has moved, so ship and shield overlap the coin from the first moment of its new use.
  // That must count again, and again only once for the two of them.
  frames(2);
  EXPECT_EQ(PlayerController::coinsCollected, 2);
}

TEST_F(CoinFixture, ACollectedCoinRisesAndEndsExactlyAtItsOldHeight) {
  // 0.3 + 2 - 2 is not 0.3 in floats: the coin must come back to where it was.
  const kv::Vec3 at{shipAt().x + 1.0f, 0.3f, shipAt().z};
  kv::SceneObject* c = coin(at);
  frames(2);
  ASSERT_TRUE(c->getComponent<CoinCollect>()->isCollected);
  // The whole rise of 2 units is made within these two frames: 0.3 becomes 2.3.
  EXPECT_NEAR(c->transform().position().y, 2.3f, 1e-5f);
  seconds(1.1f);
  EXPECT_FALSE(c->activeSelf());
  // Compared without a tolerance on purpose: a coin is used many times, and a small rounding error
  // in each pick-up would add up to a drift in height.
  EXPECT_EQ(c->transform().position().y, 0.3f);
}

TEST_F(CoinFixture, ACoinSwitchedOffMidPickUpIsLeftAloneInItsNextUse) {
  const kv::Vec3 at{10.0f, 2.0f, 5.0f};
  kv::SceneObject* c = coin(at);
  kv::SceneObject* shield = shieldAt(at);
  frames(2);
  ASSERT_TRUE(c->getComponent<CoinCollect>()->isCollected);
  // The shield has to go before the coin is switched on again, or it would take the coin a second
  // time and hide what this test looks for.
  world().destroy(shield);
  seconds(0.5f);
  c->setActive(false);  // its formation went off screen
  c->setActive(true);   // and another one took it
  c->transform().setPosition({12.0f, 2.0f, 5.0f});
  // The first pick-up was half a second old when the coin was switched off, so whatever was left
  // of it would fall due within this second and switch the coin off in its new use.
  seconds(1.0f);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(c->transform().position(), kv::Vec3(12.0f, 2.0f, 5.0f));
}

TEST_F(CoinFixture, AFestivalCoinComesBackFullSizeAQuarterSecondAfterItWent) {
  const kv::Vec3 at{10.0f, 2.0f, 5.0f};  // out of the ship's reach
  kv::SceneObject* c = coin(at, R"(, { "type": "CoinFestival" })");
  frames(1);
  kv::SceneObject* shield = shieldAt(at);
  frames(2);
  EXPECT_EQ(PlayerController::coinsCollected, 1);
  // Without this the refilled coin would be taken again at once, and the checks for an uncollected
  // coin below would fail.
  world().destroy(shield);
  seconds(1.0f);
  EXPECT_FALSE(c->activeSelf());
  // Together with the second before it this passes 1.25 s: one second for the pick-up and a
  // quarter for the refill.
  seconds(0.27f);
  EXPECT_TRUE(c->activeSelf()) << "refilled";
  EXPECT_FALSE(c->getComponent<CoinCollect>()->isCollected);
  // A pick-up shrinks a coin to 0.4, and the template text sets no scale, so this shows that the
  // size is put back for the next use.
  EXPECT_EQ(c->transform().localScale(), kv::Vec3(0.5f));
  shieldAt(at);
  frames(2);
  EXPECT_EQ(PlayerController::coinsCollected, 2) << "and can be taken again";
}

class CoinSpawnerFixture : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    // Written before a test body runs, because spawnerOf loads this path to fill the pool.
    writeTemplate("Coins/Coin", coinJson());
  }

  // Loads the template at once, so it must have been written under this path before.
  kv::TemplateRef templateRef(const std::string& path) {
    return {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate(path)), path};
  }

  // The template asks for a random pattern of three variations on purpose: the spawner has to
  // overrule both, and a template that already held the expected values would prove nothing. One
  // row of two columns makes two coins.
  kv::TemplateRef formation(const std::string& name, const char* level,
                            const char* effect = "None") {
    writeTemplate("CoinFormations/" + name, R"({ "name": ")" + name + R"(", "components": [
      { "type": "ObjectLevel", "level": ")" + level +
                                                R"(" },
      { "type": "GridFormation", "spawnLocation": "Coin", "enemyPattern": "Random", "enemyVariation": 3,
        "enemyRows": 1, "enemyColumns": 2, "effectMode": ")" +
                                                effect + R"(" } ] })");
    return templateRef("CoinFormations/" + name);
  }

  // "Coin Spawn Point" with its coin pool and a spawner of these formations, which it files
  // by level when it is first used.
  CoinFormationSpawner& spawnerOf(std::vector<kv::TemplateRef> formations) {
    kv::SceneObject* point = world().createObject(names::CoinSpawnPoint);
    point->transform().setPosition({15.0f, 2.0f, 1.0f});
    point->addComponent<ObjectPooler>()->EnemyTemplates.push_back(templateRef("Coins/Coin"));
    auto* spawner = point->addComponent<CoinFormationSpawner>();
    spawner->formations = std::move(formations);
    return *spawner;
  }
};

TEST_F(CoinSpawnerFixture, EachLevelKeyChoosesAmongTheFormationsFiledForIt) {
  CoinFormationSpawner& spawner = spawnerOf(
      {formation("Easy", "Level1"), formation("Middle", "Level2"), formation("Any", "ANY")});
  // "ANY" fits every key. A half step draws on its neighbours, so Level1.5 finds Easy and Middle,
  // while Level2.5 finds only Middle of the two. Level4 goes back to the Level1 formations, and
  // Level3 is left with "ANY" alone.
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"Level1", {"Easy", "Any"}},   {"Level1.5", {"Easy", "Middle", "Any"}},
      {"Level2", {"Middle", "Any"}}, {"Level2.5", {"Middle", "Any"}},
      {"Level3", {"Any"}},           {"Level4", {"Easy", "Any"}}};
  for (const auto& [level, expected] : cases) {
    std::set<std::string> made;
    // The pick varies from call to call, so each key is drawn often enough to see its whole set.
    // With three formations drawn evenly, the chance that one of them is missing after 30 draws is
    // about 3 * (2/3)^30, or 1 in 60000.
    for (int i = 0; i < 30; ++i) {
      kv::SceneObject* copy = spawner.Create(level);
      ASSERT_NE(copy, nullptr) << level;
      const std::string name = copy->name().str();
      // Cuts the clone suffix, so "Easy(Clone)" is filed as "Easy"; a name without the suffix
      // would stay whole.
      made.insert(name.substr(0, name.find("(Clone)")));
      // Laid out from the coin pool, and set to lay out that way again.
      const auto* laidOut = copy->getComponent<EnemyFormation>();
      EXPECT_EQ(laidOut->spawnLocation, EnemyFormation::SpawnLocation::Coin);
      EXPECT_EQ(laidOut->enemyPattern, EnemyFormation::EnemyPattern::Homogenous);
      EXPECT_EQ(laidOut->enemyVariation, 1);
      EXPECT_EQ(laidOut->enemies.size(), 2u);
      copy->setActive(false);
    }
    EXPECT_EQ(made, expected) << level;
  }
}

TEST_F(CoinSpawnerFixture, AMarchingFormationStandsHalfAUnitAboveTheSpawnPoint) {
  const std::pair<const char*, float> cases[] = {{"March", 0.5f}, {"Hover", 0.0f}, {"None", 0.0f}};
  for (const auto& [effect, lift] : cases) {
    CoinFormationSpawner& spawner =
        spawnerOf({formation(std::string("By") + effect, "ANY", effect)});
    kv::SceneObject* copy = spawner.Create("Level2");
    ASSERT_NE(copy, nullptr) << effect;
    EXPECT_LT(glm::distance(copy->transform().position(), kv::Vec3(15.0f, 2.0f + lift, 1.0f)),
              1e-5f)
        << effect;
    // Each case makes a spawn point of the same name, so the old one and its formation are removed
    // and a frame is run before the next case begins.
    world().destroy(copy);
    world().destroy(&spawner.object());
    frames(1);
  }
}

TEST_F(CoinSpawnerFixture, TheFestivalFieldStandsWhereItsTemplateStands) {
  CoinFormationSpawner& spawner = spawnerOf({formation("Easy", "Level1")});
  kv::SceneObject* field =
      writeTemplate("Coins/Field", R"({ "name": "Field", "position": [-6, 2, 0],
    "components": [ { "type": "CoinFestivalField" } ] })");
  spawner.CoinFestivalFormation = {kv::Ref<kv::SceneObject>(field), "Coins/Field"};
  kv::SceneObject* festival = spawner.Create("CoinFestival");
  ASSERT_NE(festival, nullptr);
  EXPECT_EQ(festival->name(), kv::Name("CoinFestivalFormation"));
  // The spawn point is at (15, 2, 1), so this position can only have come from the template.
  EXPECT_EQ(festival->transform().position(), kv::Vec3(-6, 2, 0));
  spawner.active = false;
  for (const char* key : {"CoinFestival", "Level1", "Level3"}) {
    EXPECT_EQ(spawner.Create(key), nullptr) << key;
  }
}

TEST_F(CoinFixture, TheFestivalFieldStaysForTheFestivalThenScrollsAwayAndGoes) {
  kv::SceneObject* field = spawn("Coins/Field", R"({ "name": "Field",
    "components": [ { "type": "CoinFestivalField", "festivalLength": 0.65, "clearDistance": 40 } ] })",
                                 {-6.0f, 2.0f, 0.0f});
  // The handle turns false once the object is destroyed; the raw pointer must not be read after
  // that.
  const kv::Ref<kv::SceneObject> handle(field);
  seconds(5.0f);  // 0.45 units at the starting speed
  EXPECT_EQ(field->transform().position().x, -6.0f);
  // 0.45 + 0.3 = 0.75 is past the festival length of 0.65, while 0.45 alone was not, which is why
  // the field had not moved until now.
  PlayerController::totalDistanceTravelled += 0.3f;  // the festival's distance is covered
  seconds(1.0f);
  EXPECT_NEAR(field->transform().position().x, -6.0f - runtime->pc->flightSpeed, 0.5f);
  // With the second before it the field has about 5 s to scroll 40 units, which needs a flight
  // speed of at least 8.
  seconds(4.0f);
  EXPECT_FALSE(handle) << "destroyed once 40 units away";
}

}  // namespace
}  // namespace game::test
