/*
 * Checks where the obstacle creator puts what it takes from its pool: first the lane edge rule by
 * itself, then the whole way from a template through the pool to a placed object. The tag given to
 * the template decides the placing: an "Obstacle" is pushed to an edge, an "Untagged" thing stays
 * at the spawn point. The pool holds one copy and may not grow, so a second call finds nothing
 * while the first copy is out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/GenericObstacleMove.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

TEST(LaneEdgeTest, ObstaclesLieFlushWithTheEdgeTheDrawPicks) {
  struct Case {
    float r;
    float halfDepth;
    float z;
  };
  // The edges lie at 7.5 on both sides and half the depth is taken off: 7.5 - 2.5 = 5. Draws below
  // 0.5 give the positive side, 0.5 itself already the negative one.
  for (const Case c : {Case{0.0f, 1.0f, 6.5f}, Case{0.49f, 2.5f, 5.0f}, Case{0.5f, 1.0f, -6.5f},
                       Case{1.0f, 0.0f, -7.5f}}) {
    EXPECT_FLOAT_EQ(GenericObstacleCreator::laneEdgeZ(c.r, c.halfDepth), c.z) << c.r;
  }
}

class GenericObstacleCreatorTest : public test::CombatFixture {
 protected:
  GenericObstacleCreator& creator(const char* tag) {
    // Written before the point is spawned, since the pooler there names this template by its path.
    writeTemplate("Test/Thing", std::string(R"({ "name": "Thing", "tag": ")") + tag +
                                    R"(", "components": [
        { "type": "ObjectLevel", "level": "Level1" },
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [2, 1, 3] } ] } } ] })");
    SceneObject* point = spawn(R"({ "name": "Spawn", "position": [20, 0.75, 1], "components": [
        { "type": "ObjectPooler", "EnemyTemplates": ["Test/Thing"], "willGrow": false },
        { "type": "GenericObstacleCreator" } ] })");
    frames(1);
    return *point->getComponent<GenericObstacleCreator>();
  }
};

TEST_F(GenericObstacleCreatorTest, ThePlacedObjectIsSetUpWhileOffAndHandedOutOnAndMoving) {
  GenericObstacleCreator& spawner = creator("Untagged");
  bool ranWhileOff = false;
  SceneObject* placed = spawner.Create("Level1", [&](SceneObject& object) {
    ranWhileOff = !object.activeSelf();
    EXPECT_EQ(object.transform().position(), kv::Vec3(20, 0.75f, 1));
  });
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(ranWhileOff);
  EXPECT_TRUE(placed->activeInHierarchy());
  EXPECT_NE(placed->getComponent<GenericObstacleMove>(), nullptr);
  EXPECT_EQ(placed->transform().position(), kv::Vec3(20, 0.75f, 1));  // not an obstacle: stays
  // The pool's only copy is out.
  EXPECT_EQ(spawner.Create("Level1"), nullptr);
}

TEST_F(GenericObstacleCreatorTest, ObstaclesArePushedAgainstAnEdgeOfTheLane) {
  GenericObstacleCreator& spawner = creator("Obstacle");
  SceneObject* placed = spawner.Create("Level1");
  ASSERT_NE(placed, nullptr);
  const kv::Vec3 at = placed->transform().position();
  // The draw may pick either edge, so only the distance from the middle is fixed: 6 on one side or
  // the other. The spawn point's own z of 1 plays no part.
  EXPECT_FLOAT_EQ(std::abs(at.z), 7.5f - 1.5f);  // the box is 3 deep
  EXPECT_FLOAT_EQ(at.x, 20);
  EXPECT_FLOAT_EQ(at.y, 0.75f);
}

TEST_F(GenericObstacleCreatorTest, ASwitchedOffCreatorPlacesNothingAndRunsNoSetUp) {
  GenericObstacleCreator& spawner = creator("Untagged");
  spawner.active = false;
  bool ran = false;
  EXPECT_EQ(spawner.Create("Level1", [&](SceneObject&) { ran = true; }), nullptr);
  EXPECT_FALSE(ran);
  spawner.active = true;
  // The pool's single copy is still there to hand out, so the refused call did not use it up.
  EXPECT_NE(spawner.Create("Level1"), nullptr);
}

}  // namespace
}  // namespace game
