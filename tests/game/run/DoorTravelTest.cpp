#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/FindComponent.h"
#include "tests/game/store/GameFixture.h"

namespace game::test {
namespace {

// The door scenes: "Doors" starts the manager, which opens the town (build index 1); each
// house door leads into the house scene (index 2), whose door leads back out.
class DoorTravelTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
    ASSERT_TRUE(world().loadSceneNow("Doors"));
    runFrames(3);
  }

  kv::SceneObject& walker() { return *world().find("_First Person Controller"); }

  // Walks the player into the named door and waits out the fade.
  void walkThrough(const char* door) {
    const kv::Vec3 at = world().find(door)->transform().position();
    kv::Transform& player = walker().transform();
    player.setPosition({at.x, player.position().y, at.z});
    runFrames(120);
  }

  float volume() { return findComponent<kv::AudioSource>(world(), "__GameManager")->volume; }
  std::string activeScene() { return world().activeScene()->name().str(); }
};

TEST_F(DoorTravelTest, AHouseDoorLeadsToItsSpawnPointAndTheWayOutBackToTheStepBeforeIt) {
  ASSERT_EQ(activeScene(), "DoorsTown");
  walkThrough("Medium House Door");
  ASSERT_EQ(activeScene(), "DoorsHouse");
  EXPECT_EQ(walker().transform().position(), kv::Vec3(0.0f, 1.0f, 0.0f)) << "MedHouseSpawn";
  EXPECT_FLOAT_EQ(volume(), 0.3f);

  walkThrough("Way Out");
  ASSERT_EQ(activeScene(), "DoorsTown");
  // Two steps in front of the door it went in by, at the height it walked at.
  const kv::Vec3 door = world().find("Medium House Door")->transform().position();
  const kv::Vec3 at = walker().transform().position();
  EXPECT_NEAR(at.x, door.x, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_NEAR(at.z, door.z - 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(volume(), 0.7f);

  walkThrough("Small House Door");
  ASSERT_EQ(activeScene(), "DoorsHouse");
  EXPECT_EQ(walker().transform().position(), kv::Vec3(6.0f, 1.0f, 0.0f)) << "SmallHouseSpawn";
}

}  // namespace
}  // namespace game::test
