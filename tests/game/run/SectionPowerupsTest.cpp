#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/stage/PowerupPickup.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

class SectionPowerupsTest : public test::RunScenario {
 protected:
  void SetUp() override {
    RunScenario::SetUp();
    kv::SceneObject* offers = world().find(kSectionPowerups);
    ASSERT_NE(offers, nullptr);
    quietStage();
    offers->setActive(true);
    // Nothing else arrives to hit the ship meanwhile.
    std::vector<kv::SceneObject*> spawnPoints;
    world().findAllWithTag(tags::SpawnPoint, spawnPoints);
    for (kv::SceneObject* point : spawnPoints) point->setActive(false);
    // The test moves the stage flow by hand.
    runtime->stopAllRoutines();
    controller->updateSectorDistance = false;
    seconds(0.1);
    takePickups();
  }

  // Pickups made since the last call; they are cleared away so the next call counts afresh.
  int takePickups() {
    std::vector<PowerupPickup*> pickups;
    world().findObjectsOfType(pickups);
    for (PowerupPickup* pickup : pickups) world().destroy(&pickup->object());
    runFrames(1);
    return static_cast<int>(pickups.size());
  }

  // One section: it slides into place, is flown for a while, then halfway and beyond, and
  // leaves. Returns the pickups offered at each of those moments.
  std::vector<int> flySection() {
    std::vector<int> offered;
    runtime->stageInPlace = true;
    controller->sectorDistanceTravelled = 0.0f;
    runFrames(1);
    offered.push_back(takePickups());
    runFrames(20);
    offered.push_back(takePickups());
    controller->sectorDistanceTravelled = 0.5f * runtime->newSectorDistance;
    runFrames(1);
    offered.push_back(takePickups());
    controller->sectorDistanceTravelled = 0.9f * runtime->newSectorDistance;
    runFrames(20);
    offered.push_back(takePickups());
    runtime->stageInPlace = false;
    runFrames(1);
    offered.push_back(takePickups());
    return offered;
  }
};

TEST_F(SectionPowerupsTest, EverySectionOffersAPowerupAsItArrivesAndAgainHalfway) {
  kv::Random::seed(7);
  int arrivals = 0;
  int halfways = 0;
  constexpr int kSections = 40;
  for (int i = 0; i < kSections; ++i) {
    const std::vector<int> offered = flySection();
    // At most one pickup per offer, and only at the two moments.
    EXPECT_LE(offered[0], 1);
    EXPECT_EQ(offered[1], 0);
    EXPECT_LE(offered[2], 1);
    EXPECT_EQ(offered[3], 0);
    EXPECT_EQ(offered[4], 0);
    arrivals += offered[0];
    halfways += offered[2];
  }
  // Each offer makes a pickup about three times in four.
  EXPECT_GT(arrivals, kSections / 2);
  EXPECT_GT(halfways, kSections / 2);
}

TEST_F(SectionPowerupsTest, NothingIsOfferedWhileTheGuideIsOnOrTheShipIsGoingDown) {
  kv::Random::seed(7);
  controller->isDying = true;
  for (int i = 0; i < 10; ++i) {
    for (int offered : flySection()) EXPECT_EQ(offered, 0);
  }
  controller->isDying = false;
  world().createObject(names::GuideScreen);
  for (int i = 0; i < 10; ++i) {
    for (int offered : flySection()) EXPECT_EQ(offered, 0);
  }
}

}  // namespace
}  // namespace game
