/*
 * Builds grid formations and checks how their members arrive, when they are handed over to the
 * stage's movement and which bounce they receive. Each test sets up a spawn point with pooled
 * enemies, creates a formation that draws on it and lets time pass. Releasing a formation returns
 * its members, so the next one can use the same pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/effects/BounceSquish.h"
#include "game/enemies/GridFormation.h"
#include "tests/game/enemies/FormationFixture.h"

namespace game::test {
namespace {

struct EntryCase {
  const char* style;
  kv::Vec3 shift;  // where a member ends, relative to the slot it was assembled in
};

const EntryCase kEntries[] = {
    {"None", {0, 0, 0}},
    {"Individual", {-5, 0, 0}},
    {"SweepFromSide", {-5, 0, 0}},
    {"RainFromAbove", {-2, 0, 0}},
    {"FrontToBackFromAbove", {-2, 0, 0}},
};

TEST_F(FormationFixture, EveryEntryStyleLandsItsMembersAndHandsThemToTheStage) {
  spawnPoint("Air Enemy Spawn Point", 1);
  // The slots run column by column, 2.5 apart and centred on z = 0. A shift is added to each: the
  // third member of "Individual" ends at x = 2.5 - 5 = -2.5.
  const kv::Vec3 slots[] = {{0, 0, -1.25f}, {0, 0, 1.25f}, {2.5f, 0, -1.25f}, {2.5f, 0, 1.25f}};
  for (const EntryCase& c : kEntries) {
    auto& formation = makeFormation<GridFormation>(
        R"({ "type": "GridFormation", "enemyRows": 2, "enemyColumns": 2, "effectMode": "None",
            "entryStyle": ")" +
        std::string(c.style) + R"(" })");
    ASSERT_EQ(formation.enemies.size(), 4u) << c.style;
    // Without an entry the members count as arrived at once, so they already have stage movement
    // and bounce before any time has passed. The other styles hold both back until the member
    // lands.
    const bool atOnce = std::string(c.style) == "None";
    for (const auto& member : formation.enemies) {
      EXPECT_EQ(handedToStage(*member), atOnce) << c.style << ": stage movement while entering";
      EXPECT_EQ(member->getComponent<BounceSquish>() != nullptr, atOnce) << c.style;
    }
    seconds(3.0f);
    EXPECT_EQ(formation.enterCompleteCount, 4) << c.style;
    for (std::size_t i = 0; i < 4; ++i) {
      kv::SceneObject& member = *formation.enemies[i];
      EXPECT_LT(glm::distance(member.transform().localPosition(), slots[i] + c.shift), 1e-3f)
          << c.style << " member " << i;
      EXPECT_TRUE(handedToStage(member)) << c.style << " member " << i;
      const auto* bounce = member.getComponent<BounceSquish>();
      ASSERT_NE(bounce, nullptr) << c.style << " member " << i;
      EXPECT_EQ(bounce->effectMode, BounceSquish::EffectMode::None);
    }
    release(formation);
  }
}

// The template refuses only "March", so the same enemies go without a bounce in the first
// formation and get one in the second. Refusing the bounce does not delay the handover to the
// stage.
TEST_F(FormationFixture, MembersGetTheFormationsBounceUnlessTheyRefuseIt) {
  writeTemplate(
      "Enemies/Flat",
      enemyJson("Flat", "Level1",
                R"(, { "type": "BounceSquishHelper", "IgnoreFormationEffects": ["March"] })"));
  poolAt("Air Enemy Spawn Point", {"Enemies/Flat"});
  auto& marching = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyRows": 1, "enemyColumns": 2, "effectMode": "March" })");
  for (const auto& member : marching.enemies) {
    EXPECT_EQ(member->getComponent<BounceSquish>(), nullptr);
    EXPECT_TRUE(handedToStage(*member));
  }
  release(marching);
  auto& hovering = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyRows": 1, "enemyColumns": 2, "effectMode": "Hover" })");
  for (const auto& member : hovering.enemies) {
    const auto* bounce = member->getComponent<BounceSquish>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->effectMode, BounceSquish::EffectMode::Hover);
  }
}

TEST_F(FormationFixture, EntriesAreQuickerWhenTheShipFliesFaster) {
  PlayerController& ship = startRun();
  spawnPoint("Air Enemy Spawn Point", 1);
  // The speed is set before the formation is made, since it assembles and begins its entry at
  // once.
  ship.flightSpeed = ship.flightSpeedMin * 2.0f;
  // At twice the minimum speed an individual entry takes half a second.
  auto& formation = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyRows": 1, "enemyColumns": 1, "entryStyle": "Individual" })");
  // The checks at 0.4 s and 0.4 + 0.2 = 0.6 s enclose the expected half second.
  seconds(0.4f);
  EXPECT_EQ(formation.enterCompleteCount, 0);
  seconds(0.2f);
  EXPECT_EQ(formation.enterCompleteCount, 1);
}

}  // namespace
}  // namespace game::test
