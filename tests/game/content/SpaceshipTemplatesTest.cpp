#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Aabb.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/run/Weapon.h"
#include "game/store/KavorelStoreAssets.h"
#include "game/store/StoreMeta.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using SpaceshipTemplatesTest = test::ContentFixture;

// Where and how the run creates the player ship.
const kv::Vec3 kStartPosition{-5.0f, 1.5f, 0.0f};
const kv::Vec3 kStartAngles{0.0f, 90.0f, 0.0f};

std::string templatePath(const StoreItem& ship) {
  return std::string(KavorelStoreAssets::kSpaceshipsFolder) + "/" + std::string(ship.itemId);
}

bool near(const kv::Vec3& a, const kv::Vec3& b) {
  return glm::length(a - b) < 1e-3f;
}

TEST_F(SpaceshipTemplatesTest, TheFolderHoldsExactlyTheCataloguesShips) {
  std::vector<std::string> expected;
  for (const StoreItem* ship : KavorelStoreAssets::SHIPS_CATEGORY.goods) {
    expected.emplace_back(ship->itemId);
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> found;
  for (kv::SceneObject* ship : KavorelStoreAssets::GetSpaceships())
    found.push_back(ship->name().str());
  EXPECT_EQ(found, expected);
}

// Everything the run, the boost and the store look up on a ship, by the names they use.
TEST_F(SpaceshipTemplatesTest, EveryShipCarriesWhatTheRunAndTheStoreLookFor) {
  for (const StoreItem* good : KavorelStoreAssets::SHIPS_CATEGORY.goods) {
    SCOPED_TRACE(templatePath(*good));
    kv::SceneObject* ship = load(templatePath(*good));
    ASSERT_NE(ship, nullptr);

    const StoreMeta* meta = ship->getComponent<StoreMeta>();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->ItemID, good->itemId);
    EXPECT_EQ(meta->itemType, StoreMeta::ItemType::VirtualGood);
    EXPECT_EQ(meta->title, good->name);
    EXPECT_EQ(meta->desc, good->description);

    const kv::MeshFilter* filter = ship->getComponent<kv::MeshFilter>();
    const kv::MeshRenderer* renderer = ship->getComponent<kv::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh(), nullptr);
    ASSERT_NE(renderer, nullptr);

    // The hull that enemies and walls hit is the ship as drawn: its points span the mesh.
    const kv::MeshCollider* hull = ship->getComponent<kv::MeshCollider>();
    ASSERT_NE(hull, nullptr);
    kv::render::Aabb span;
    for (const kv::Vec3& point : hull->points) span.grow(point);
    const kv::render::Aabb& drawn = filter->mesh()->bounds();
    EXPECT_LT(glm::length(span.min - drawn.min), 0.02f);
    EXPECT_LT(glm::length(span.max - drawn.max), 0.02f);
    // Boost and shield flashes step through the materials one by one: a few, each one drawn.
    const std::size_t materials = renderer->materials().size();
    EXPECT_GE(materials, 3u);
    EXPECT_LE(materials, 5u);
    ASSERT_EQ(filter->mesh()->submeshCount(), materials);
    for (std::size_t i = 0; i < materials; ++i) {
      EXPECT_GT(filter->mesh()->submesh(i).indexCount, 0u) << "material " << i << " draws nothing";
    }

    for (const char* name : {"Left Engine", "Right Engine"}) {
      const kv::Transform* pod = ship->transform().find(name);
      ASSERT_NE(pod, nullptr) << name;
      EXPECT_NE(pod->object().getComponent<kv::MeshRenderer>(), nullptr) << name;
      const kv::MeshFilter* engineMesh = pod->object().getComponent<kv::MeshFilter>();
      EXPECT_TRUE(engineMesh && engineMesh->mesh()) << name;
    }
    for (const char* name : {"Engine Particles Left", "Engine Particles Right"}) {
      const kv::Transform* flame = ship->transform().find(name);
      ASSERT_NE(flame, nullptr) << name;
      EXPECT_NE(flame->object().getComponent<kv::ParticleSystem>(), nullptr) << name;
      EXPECT_NE(flame->object().getComponent<kv::ParticleSystemRenderer>(), nullptr) << name;
    }

    // The inner mounts carry the primary gun, the outer ones the slower missiles; the run
    // loads the shots, so the template leaves them empty.
    struct Mount {
      const char* name;
      bool primary;
    };
    for (const Mount& mount : std::array<Mount, 4>{{{"Inner Left Weapon", true},
                                                    {"Inner Right Weapon", true},
                                                    {"Outer Left Weapon", false},
                                                    {"Outer Right Weapon", false}}}) {
      const kv::Transform* at = ship->transform().find(mount.name);
      ASSERT_NE(at, nullptr) << mount.name;
      const Weapon* weapon = at->object().getComponent<Weapon>();
      ASSERT_NE(weapon, nullptr) << mount.name;
      EXPECT_FALSE(weapon->shot) << mount.name;
      EXPECT_GT(weapon->reloadTime, weapon->minReloadTime) << mount.name;
      EXPECT_EQ(weapon->reloadTime < 0.5f, mount.primary)
          << mount.name << " " << weapon->reloadTime;
    }
  }
}

// A copy in the run's start pose: shots from every mount fly ahead of the ship (+x), the single
// primary gun sits on the ship's centre line, flames trail behind, and each "Left" part is on the
// ship's left.
TEST_F(SpaceshipTemplatesTest, ACopyInTheStartPoseShootsAheadAndTrailsItsFlamesBehind) {
  kv::test::LogCapture log;
  for (const StoreItem* good : KavorelStoreAssets::SHIPS_CATEGORY.goods) {
    SCOPED_TRACE(templatePath(*good));
    kv::SceneObject* original = load(templatePath(*good));
    ASSERT_NE(original, nullptr);
    kv::SceneObject* ship =
        world().instantiate(*original, kStartPosition, kv::eulerToQuat(kStartAngles));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->name().str(), std::string(good->itemId) + "(Clone)");

    // A mount fires with its local rotation times Euler (90, 90, 0); shots fly along their +x.
    const kv::Quat shotTurn = kv::eulerToQuat({90.0f, 90.0f, 0.0f});
    for (const char* name :
         {"Inner Left Weapon", "Inner Right Weapon", "Outer Left Weapon", "Outer Right Weapon"}) {
      const kv::Transform* mount = ship->transform().find(name);
      ASSERT_NE(mount, nullptr) << name;
      const kv::Vec3 flight = mount->localRotation() * shotTurn * kv::kRight;
      EXPECT_TRUE(near(flight, kv::kRight)) << name << " shots fly along (" << flight.x << ", "
                                            << flight.y << ", " << flight.z << ")";
    }
    // With the right-hand inner mount empty the gun fires from the left one, moved by -0.5 in z.
    const kv::Vec3 gun =
        ship->transform().find("Inner Left Weapon")->position() + kv::Vec3{0.0f, 0.1f, -0.5f};
    EXPECT_NEAR(gun.z, kStartPosition.z, 1e-3f);
    EXPECT_GT(gun.x, kStartPosition.x) << "the gun fires from behind the ship's centre";

    for (const char* name : {"Engine Particles Left", "Engine Particles Right"}) {
      const kv::Transform* flame = ship->transform().find(name);
      ASSERT_NE(flame, nullptr) << name;
      const kv::Vec3 out = flame->rotation() * kv::kForward;
      EXPECT_LT(out.x, -0.95f) << name << " emits along (" << out.x << ", " << out.y << ", "
                               << out.z << ")";
    }
    // The ship's left is world +z in this pose.
    for (const char* side : {"Left", "Right"}) {
      const float sign = std::string(side) == "Left" ? 1.0f : -1.0f;
      for (const std::string& name :
           {"Inner " + std::string(side) + " Weapon", "Outer " + std::string(side) + " Weapon",
            std::string(side) + " Engine", "Engine Particles " + std::string(side)}) {
        const kv::Transform* part = ship->transform().find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_GT(sign * (part->position().z - kStartPosition.z), 0.0f) << name;
      }
    }
    runFrames(2);
  }
  // Going live (the hull, the renderers, the flames) complained about nothing.
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
