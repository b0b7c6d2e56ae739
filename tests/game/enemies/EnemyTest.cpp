/*
 * Follows an enemy from its first hit to its death and its next use, checking health, hit flash,
 * effects, score, boost and powerup drops. Damage goes straight into the enemy, and the tests then
 * read the results from the player's static totals and from the pooled effects and powerup copies
 * found in the scene by name. Enemies are reused, so a kill switches them off and switching them
 * on again begins a fresh life; a boss is the exception and is destroyed. Removed components and
 * destroyed objects are gone only after a frame has run, which is why many checks are preceded by
 * one. Tests of drop chances seed the random generator to stay repeatable.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/effects/BounceSquish.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/guide/DemoMode.h"
#include "game/run/PlayerController.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

class EnemyTest : public test::CombatFixture {
 protected:
  // Copies of a pool's effect that are out in the scene (taken and not yet returned).
  int inUse(const char* poolName) {
    int active = 0;
    // Copies are recognised by the template's name plus "(Clone)", so "SmallExplosionPool" is
    // counted through objects named "Small(Clone)". Copies resting in the pool are inactive and
    // left out.
    const std::string copyName = effectName(poolName) + "(Clone)";
    world().forEachObject([&](SceneObject& object) {
      if (object.activeInHierarchy() && object.name().str() == copyName) ++active;
    });
    return active;
  }

  // A pool name not listed here falls through to "Rocket", so a misspelt one counts rockets
  // instead of failing.
  static std::string effectName(const char* poolName) {
    const std::string pool = poolName;
    if (pool == "ExplosionPool") return "Explosion";
    if (pool == "SmallExplosionPool") return "Small";
    if (pool == "ScoreTextPool") return "Text";
    return "Rocket";
  }

  // Powerup templates that only say which one was dropped.
  void writePowerups() {
    for (const char* name :
         {"SpeedPowerup", "ShieldPowerup", "WeaponPowerup", "WeaponSpeedPowerup"}) {
      writeTemplate(std::string("Powerups/") + name,
                    std::string(R"({ "name": ")") + name + R"(", "components": [] })");
    }
  }

  // Powerups lying in the scene, by template name; each is removed once counted.
  std::map<std::string, int> collectDrops() {
    std::map<std::string, int> drops;
    world().forEachObject([&](SceneObject& object) {
      const std::string& name = object.name().str();
      // Destroyed objects stay in the scene until the frame ends. Skipping them keeps a second
      // count in the same frame from seeing the same powerup twice.
      if (!object.isDestroying() && name.find("Powerup(Clone)") != std::string::npos) {
        // "(Clone)" has 7 characters, so the 19 of "SpeedPowerup(Clone)" are cut to the 12 of
        // "SpeedPowerup".
        ++drops[name.substr(0, name.size() - 7)];
        world().destroy(&object);
      }
    });
    return drops;
  }

  // Kills `enemy` `kills` times, switching it back on after each death.
  std::map<std::string, int> killRepeatedly(SceneObject& enemy, int kills) {
    std::map<std::string, int> drops;
    for (int i = 0; i < kills; ++i) {
      // The damage is far above the health used in these tests, so one call is one kill. Switching
      // the enemy on again refills its health for the next round.
      require<Enemy>(enemy).AddDamage(1e6f, true);
      enemy.setActive(true);
      // Every 500 kills the drops are counted and a frame is run to clear them away, which keeps
      // the scene small over thousands of kills. The count after the loop picks up what is left,
      // and for a run of 400 kills that is everything.
      if (i % 500 == 499) {
        for (const auto& [name, count] : collectDrops()) drops[name] += count;
        frames(1);
      }
    }
    for (const auto& [name, count] : collectDrops()) drops[name] += count;
    return drops;
  }

  static kv::Color colourOf(const SceneObject& enemy, int index) {
    return require<kv::Renderer>(enemy).color(index);
  }
};

// The cases close in on the limit from both sides: 100 - 99.9 leaves a sliver and the enemy lives,
// while exactly zero and an overshoot to -150 both kill. The last case shows that health below one
// is not rounded away.
TEST_F(EnemyTest, DamageKillsAtZeroHealthOrBelowAndOnlyThen) {
  struct Case {
    float health;
    float damage;
    bool dies;
  };
  for (const Case c : {Case{100, 99.9f, false}, Case{100, 100, true}, Case{100, 250, true},
                       Case{0.5f, 0.5f, true}}) {
    SceneObject* enemy = enemyAt(5, 0, c.health);
    frames(1);
    require<Enemy>(*enemy).AddDamage(c.damage, true);
    EXPECT_EQ(!enemy->activeInHierarchy(), c.dies) << c.health << " hit by " << c.damage;
  }
}

TEST_F(EnemyTest, ASurvivedHitFlashesRedAndTheSecondHitKillsAndTheNextUseIsAtFullHealth) {
  addEffectPools();
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  auto* target = &require<Enemy>(*enemy);

  target->AddDamage(60, true);
  EXPECT_TRUE(enemy->activeInHierarchy());
  EXPECT_FLOAT_EQ(target->enemyHealthRemain, 40);
  EXPECT_EQ(colourOf(*enemy, 0), kv::colors::red);
  EXPECT_EQ(colourOf(*enemy, 1), kv::colors::red);
  // Twelve frames are 0.133 s, just past the end of the flash. Each material must get its own
  // colour back, so the two start out different.
  frames(12);  // the flash lasts a tenth of a second
  EXPECT_EQ(colourOf(*enemy, 0), kv::Color(0, 1, 0, 1));
  EXPECT_EQ(colourOf(*enemy, 1), kv::Color(0, 0, 1, 1));

  // The first hit left 100 - 60 = 40, so this one takes the enemy to -20. The same 60 is survived
  // again after the restart, which shows that the damage did not carry over.
  target->AddDamage(60, true);
  EXPECT_FALSE(enemy->activeInHierarchy());
  EXPECT_EQ(inUse("ExplosionPool"), 1);
  EXPECT_EQ(PlayerController::totalKills, 1);
  EXPECT_FLOAT_EQ(PlayerController::totalScore, 100);

  enemy->setActive(true);
  // No frame has run since the switch, so the health must be full as soon as `setActive` returns.
  EXPECT_FLOAT_EQ(target->enemyHealthRemain, 100);
  target->AddDamage(60, true);
  EXPECT_TRUE(enemy->activeInHierarchy());
}

TEST_F(EnemyTest, AKillShowsItsWorthOverTheEnemyAndMovesTheScorchMarksToTheGround) {
  addEffectPools();
  SceneObject* enemy = enemyAt(5, 1, 1000);
  require<Enemy>(*enemy).enemyScore = 250;
  frames(1);
  require<Enemy>(*enemy).AddDamage(1000, true);

  SceneObject* text = world().find("Text(Clone)");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(require<kv::TextMesh>(*text).text(), "250");
  // The explosion stands at the enemy's position (5, 2, 1) and the text two units above it.
  EXPECT_EQ(text->transform().position(), kv::Vec3(5, 4, 1));
  EXPECT_EQ(text->transform().localScale(), kv::Vec3(0.1f));
  EXPECT_LT(kv::angleBetween(text->transform().rotation(), kv::eulerToQuat({45, 90, 0})), 0.01f);

  SceneObject* explosion = world().find("Explosion(Clone)");
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->transform().position(), kv::Vec3(5, 2, 1));
  const kv::Vec3 decals = requireChild(*explosion, "decals_group_component").position();
  // The marks keep their sideways offset from the explosion, 0.5 in x and 0.25 in z, but their
  // height is set in world space and does not follow the enemy's 2.
  EXPECT_FLOAT_EQ(decals.y, 0.5f);
  EXPECT_FLOAT_EQ(decals.x, 5.5f);
  EXPECT_FLOAT_EQ(decals.z, 1.25f);
}

TEST_F(EnemyTest, ABabyEnemyDiesFromAnyHitScoresFifteenAndDropsNothing) {
  addEffectPools();
  writePowerups();
  SceneObject* enemy = enemyAt(5, 0, 5000, R"(, { "type": "EnemyBaby" })");
  frames(1);
  require<Enemy>(*enemy).AddDamage(0.01f, true);
  EXPECT_FALSE(enemy->activeInHierarchy());
  EXPECT_FLOAT_EQ(PlayerController::totalScore, 15);
  EXPECT_EQ(inUse("SmallExplosionPool"), 1);
  EXPECT_EQ(inUse("ExplosionPool"), 0);
  EXPECT_EQ(require<kv::TextMesh>(*world().find("Text(Clone)")).text(), "15");
  // The marker went with that use; as an ordinary enemy it survives a small hit.
  frames(1);
  EXPECT_EQ(enemy->getComponent<EnemyBaby>(), nullptr);
  enemy->setActive(true);
  require<Enemy>(*enemy).AddDamage(0.01f, true);
  EXPECT_TRUE(enemy->activeInHierarchy());

  // An ordinary enemy drops something in about 15 of 100 kills, so 300 kills would bring around 46
  // powerups. Finding none is therefore no accident.
  kv::Random::seed(7);
  int drops = 0;
  for (int i = 0; i < 300; ++i) {
    // The marker is lost with every death, so it has to be added before each hit. The frame before
    // the restart lets the old marker go first.
    enemy->addComponent<EnemyBaby>();
    require<Enemy>(*enemy).AddDamage(1, true);
    for (const auto& [name, count] : collectDrops()) drops += count;
    frames(1);
    enemy->setActive(true);
  }
  EXPECT_EQ(drops, 0);
}

// One kill and what it should leave behind. `boost` is the level of the tank afterwards, not the
// gain: it starts at 0.5 and a kill that gives boost adds 0.01.
struct RewardCase {
  const char* what;
  bool demo;
  bool giveBoost;
  bool scoreTexts;
  float score;
  int kills;
  float boost;
};

class KillRewardTest : public EnemyTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(KillRewardTest, ScoreKillsAndBoostFollowTheModeAndTheDamageSource) {
  const RewardCase& c = GetParam();
  DemoMode::DemoModeOn = c.demo;
  addEffectPools();
  // With its pool switched off no score text can be had, and the score and the kill count then
  // stay at zero, although the explosion and the boost still come.
  if (!c.scoreTexts) world().find("ScoreTextPool")->setActive(false);
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  require<Enemy>(*enemy).AddDamage(100, c.giveBoost);
  EXPECT_FALSE(enemy->activeInHierarchy());
  EXPECT_FLOAT_EQ(PlayerController::totalScore, c.score);
  EXPECT_EQ(PlayerController::totalKills, c.kills);
  EXPECT_FLOAT_EQ(PlayerController::boostTank, c.boost);
  EXPECT_EQ(inUse("ExplosionPool"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KillRewardTest,
    ::testing::Values(RewardCase{"shot", false, true, true, 100, 1, 0.51f},
                      RewardCase{"rammed by the boosting ship", false, false, true, 100, 1, 0.5f},
                      RewardCase{"in the demonstration", true, true, true, 0, 0, 0.51f},
                      RewardCase{"without a score text to show", false, true, false, 0, 0, 0.51f}),
    [](const ::testing::TestParamInfo<RewardCase>& kill) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "in the
      // demonstration" becomes "inthedemonstration". The cast is needed because `isalnum` is
      // undefined for negative values.
      std::string name;
      for (const char* c = kill.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// Over 20000 kills the chances mean about 2000, 900, 86 and 86 drops, with room for 200, 120, 50
// and 50 either way. The rarest two share one chance of 0.00855 equally.
TEST_F(EnemyTest, KillsDropPowerupsAtTheirChances) {
  writePowerups();
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  kv::Random::seed(12345);
  constexpr int kKills = 20000;
  std::map<std::string, int> drops = killRepeatedly(*enemy, kKills);
  struct Expected {
    const char* name;
    double chance;
    double tolerance;
  };
  for (const Expected e :
       {Expected{"WeaponSpeedPowerup", 0.1, 0.01}, Expected{"WeaponPowerup", 0.045, 0.006},
        Expected{"SpeedPowerup", 0.00855 / 2, 0.0025},
        Expected{"ShieldPowerup", 0.00855 / 2, 0.0025}}) {
    EXPECT_NEAR(drops[e.name] / double(kKills), e.chance, e.tolerance) << e.name;
  }
  // Looking up a name above adds it to the map, so this check rules out a fifth kind of drop; a
  // missing kind already fails its tolerance.
  EXPECT_EQ(drops.size(), 4u);
}

TEST_F(EnemyTest, NoPowerupDropsWhileTheGuideIsShowing) {
  writePowerups();
  // The object is given the plain name after spawning because the guide is meant to be recognised
  // by it. Without a guide, 400 kills would drop about 61 powerups.
  spawn(R"({ "name": "GuideScreen", "components": [] })")->setName("GuideScreen");
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  kv::Random::seed(99);
  EXPECT_TRUE(killRepeatedly(*enemy, 400).empty());
}

TEST_F(EnemyTest, ABossReportsItsEndOnceShowsItsScoreAtTheFixedSpotAndIsDestroyed) {
  addEffectPools();
  writePowerups();
  SceneObject* boss = enemyAt(8, 0, 1000);
  auto* enemy = &require<Enemy>(*boss);
  enemy->enemyScore = 20000;
  int reports = 0;
  enemy->setOnBossDeath([&reports] { ++reports; });
  enemy->setBossMode(true);
  EXPECT_EQ(boss->transform().localScale(), kv::Vec3(2.5f));
  frames(1);

  kv::Random::seed(3);
  enemy->AddDamage(1000, true);
  // The report arrives inside the damage call, before any frame has run. Boss mode and the
  // enlarged scale are undone in the same call.
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(enemy->getBossMode());
  EXPECT_EQ(boss->transform().localScale(), kv::Vec3(1.0f));
  EXPECT_EQ(inUse("ExplosionPool"), 0);
  SceneObject* text = world().find("Text(Clone)");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(require<kv::TextMesh>(*text).text(), "20000");
  // The boss stands at x = 8, so this position is a fixed one and not derived from it.
  EXPECT_EQ(text->transform().position(), kv::Vec3(10, 4, 3));
  EXPECT_EQ(text->transform().localScale(), kv::Vec3(0.5f));
  EXPECT_TRUE(collectDrops().empty());

  // The raw pointer must not be used once the frame has run. The handle turns empty when the
  // object is gone, which proves that the boss was destroyed and not just switched off, and the
  // count shows that destruction sends no second report.
  const kv::Ref<SceneObject> handle(boss);
  frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(reports, 1);
}

// The enemy is left switched off, so the health going from 70 back to 100 does not wait for its
// next use. The frame is needed for the component's removal to take effect.
TEST_F(EnemyTest, SwitchingAnEnemyOffStripsItsIdleMotionAndRestoresItsHealth) {
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  enemy->addComponent<BounceSquish>(BounceSquish::EffectMode::Hover);
  require<Enemy>(*enemy).AddDamage(30, true);
  enemy->setActive(false);
  frames(1);
  EXPECT_EQ(enemy->getComponent<BounceSquish>(), nullptr);
  EXPECT_FLOAT_EQ(require<Enemy>(*enemy).enemyHealthRemain, 100);
}

TEST_F(EnemyTest, ASwitchedOffEnemyTakesNoDamage) {
  addEffectPools();
  SceneObject* enemy = enemyAt(5, 0, 100);
  frames(1);
  auto* target = &require<Enemy>(*enemy);
  target->AddDamage(100, true);
  // Switching off refills the health, so health alone would let this hit kill again; being
  // inactive is what has to stop it.
  target->AddDamage(100, true);  // a second shot in the same frame
  EXPECT_EQ(PlayerController::totalKills, 1);
  EXPECT_EQ(inUse("ExplosionPool"), 1);
}

TEST_F(EnemyTest, TouchingTheShipHitsTheShipAndNothingElse) {
  struct Case {
    const char* tag;
    bool hit;
  };
  for (const Case c : {Case{"Untagged", false}, Case{"Player", true}}) {
    // Static game state outlives the objects, so it is cleared before each case.
    GameState::resetAll();
    SceneObject* body = spawn(std::string(R"({ "name": "Body", "tag": ")") + c.tag +
                              R"(", "position": [-5, 2, 0], "components": [
        { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider", "radius": 0.5 } ] })");
    auto* ship = body->addComponent<PlayerController>();
    // Not tagged "Enemy": the ship's own contact rule stays out of it.
    SceneObject* enemy = spawn(R"({ "name": "Hazard", "position": [-5, 2, 0.8], "components": [
        { "type": "BoxCollider", "size": [1, 1, 1] }, { "type": "Enemy" } ] })");
    frames(4);
    EXPECT_EQ(ship->isDying, c.hit) << c.tag;
    EXPECT_TRUE(enemy->activeInHierarchy()) << c.tag;
    EXPECT_FLOAT_EQ(require<Enemy>(*enemy).enemyHealthRemain, 100) << c.tag;
    world().destroy(body);
    world().destroy(enemy);
    frames(1);
  }
}

}  // namespace
}  // namespace game
