#include <gtest/gtest.h>

#include "game/stage/TempSourceMover.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

TEST_F(ShooterFixture, ASweepingSpawnPointTurnsBackAtItsBounds) {
  const struct {
    float z;
    float sign;
    float heading;                   // the way it moves in the next frame
  } cases[] = {{8.0f, 1.0f, -1.0f},  // above the upper bound: heads back down
               {-8.0f, -1.0f, 1.0f},
               {0.0f, -1.0f, -1.0f},  // inside: keeps its way
               {6.5f, 1.0f, 1.0f},    // on a bound: not beyond it yet
               {-6.5f, -1.0f, -1.0f}};
  for (const auto& c : cases) {
    kv::SceneObject* point = world().createObject("Spawn Point");
    point->transform().setPosition({15.0f, 2.0f, c.z});
    auto* sweep = point->addComponent<TempSourceMover>();
    sweep->sign = c.sign;
    frames(1);
    const float moved = point->transform().position().z - c.z;
    EXPECT_NEAR(moved, c.heading * sweep->speed / 90.0f, 1e-4f) << "from z " << c.z;
    EXPECT_EQ(point->transform().position().x, 15.0f);
    world().destroy(point);
  }
}

}  // namespace
}  // namespace game::test
