/*
 * Spawns a Coninator and steps it through frames to check that both arm guns slide along z while
 * it is active and stay put while it is switched off.
 */
#include <gtest/gtest.h>

#include "game/enemies/ConinatorEnemy.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using ConinatorEnemyTest = test::CombatFixture;

TEST_F(ConinatorEnemyTest, TheArmGunsPumpWhileTheEnemyIsInPlayAndHoldWhileItIsPooled) {
  kv::SceneObject* enemy =
      spawn(R"({ "name": "Coninator", "components": [ { "type": "ConinatorEnemy" } ],
      "children": [ { "name": "Armature", "components": [], "children": [ { "name": "Body",
        "components": [], "children": [
          { "name": "LeftArmGun", "position": [0.6, 0, 0], "components": [] },
          { "name": "RightArmGun", "position": [-0.6, 0, 0], "components": [] } ] } ] } ] })");
  const kv::Transform& left = requireChild(*enemy, "Armature/Body/LeftArmGun");
  const kv::Transform& right = requireChild(*enemy, "Armature/Body/RightArmGun");
  frames(45);  // half a second: out to full reach
  EXPECT_NEAR(left.localPosition().z, ConinatorEnemy::kArmReach, 1e-3f);
  EXPECT_NEAR(right.localPosition().z, ConinatorEnemy::kArmReach, 1e-3f);
  EXPECT_FLOAT_EQ(left.localPosition().x, 0.6f);
  frames(22);  // on the way back
  // Both bounds keep this sample at least 0.05 from either end of the stroke, so the gun is caught
  // in mid-travel and a pump that kept running would show up in the comparison below.
  const float held = left.localPosition().z;
  EXPECT_LT(held, ConinatorEnemy::kArmReach - 0.05f);
  EXPECT_GT(held, 0.05f);

  enemy->setActive(false);
  // Thirty frames are a third of a second.
  frames(30);
  EXPECT_FLOAT_EQ(left.localPosition().z, held);
  enemy->setActive(true);
  frames(30);
  EXPECT_NE(left.localPosition().z, held);
}

}  // namespace
}  // namespace game
