// The combat content the game ships: the weapon goods, the enemy roster, the effect pools, the
// walls and the spawn points, checked against the rules the code relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/common/ObjectLevel.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/effects/GroundShadow.h"
#include "game/enemies/ConinatorEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ObjectPooler.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/run/BulletMaterial.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/HomingMissile.h"
#include "game/run/ShotBehavior.h"
#include "game/run/WeaponBullet.h"
#include "game/run/WeaponLaser.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/WallDestroy.h"
#include "game/stage/WallObstacleCreator.h"
#include "game/store/KavorelStoreAssets.h"
#include "game/store/StoreMeta.h"
#include "tests/game/content/ContentFixture.h"

namespace game {
namespace {

using kv::SceneObject;

// Adds lookups to the content fixture that record a failure and let the test go on. They can
// return null after that, so the tests guard each result with a continue or an ASSERT before using
// it.
class CombatTemplatesTest : public test::ContentFixture {
 protected:
  // Loading problems are already reported by load; this adds a failure with the path when nothing
  // came back at all.
  SceneObject* loadExpected(const std::string& path) {
    SceneObject* loaded = load(path);
    EXPECT_NE(loaded, nullptr) << path;
    return loaded;
  }

  template <class T>
  static std::vector<T*> all(const SceneObject& root) {
    std::vector<T*> found;
    root.getComponentsInChildren(found, true);
    return found;
  }

  // The first number of a catalogue description ("650 Damage Energy", "2x homing missles").
  static int leadingNumber(std::string_view text) {
    // Takes the text up to the first character that is not a digit, so "650 Damage Energy" gives
    // 650 and "2x homing missles" gives 2. A description that does not start with a digit leaves
    // an empty string, on which std::stoi throws.
    return std::stoi(std::string(text.substr(0, text.find_first_not_of("0123456789"))));
  }

  // Looks up a child of the Level/Combat template by name. The result belongs to the template
  // itself, not to a copy, so the tests only read from it.
  SceneObject* combatChild(const char* name) {
    SceneObject* combat = loadExpected("Level/Combat");
    const kv::Transform* child = combat ? combat->transform().find(name) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child ? &child->object() : nullptr;
  }
};

// Ties the store catalogue to the shot templates through the item id, which is the file name, the
// source of the level and the sign of the weapon type. A new good therefore needs a template whose
// values agree with its id and description.
TEST_F(CombatTemplatesTest, EveryPrimaryWeaponGoodFiresAShotOfItsTypeLevelAndDamage) {
  for (const StoreItem* good : KavorelStoreAssets::WEAPONS_PRIMARY_CATEGORY.goods) {
    const std::string id(good->itemId);
    SceneObject* shot = loadExpected("PrimaryWeapons/" + id);
    // The failure is already recorded, so the remaining goods can still be checked.
    if (!shot) continue;
    const auto* meta = shot->getComponent<StoreMeta>();
    ASSERT_NE(meta, nullptr) << id;
    EXPECT_EQ(meta->ItemID, id);
    // The level is the last character of the id: "aa_default_bullet_level_0" gives 0. This reads
    // one digit, so a level of 10 or more would not fit the scheme.
    EXPECT_EQ(meta->weaponLevel, id.back() - '0') << id;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    const bool laser = id.rfind("bb_lasers", 0) == 0;
    EXPECT_EQ(meta->weaponType,
              laser ? StoreMeta::WeaponType::Laser : StoreMeta::WeaponType::Bullet)
        << id;
    EXPECT_NE(shot->getComponent<ShotBehavior>(), nullptr) << id;
    EXPECT_NE(shot->getComponent<DestroyAfterTime>(), nullptr) << id;
    EXPECT_NE(shot->getComponent<kv::AudioSource>(), nullptr) << id;
    EXPECT_NE(shot->getComponent<BulletMaterial>(), nullptr) << id;
    // The two component types are siblings, so one branch is cast to PrimaryShot to give the
    // conditional a common type. A laser carrying a WeaponBullet instead of a WeaponLaser yields
    // null and fails below.
    const PrimaryShot* hits =
        laser ? static_cast<const PrimaryShot*>(shot->getComponent<WeaponLaser>())
              : shot->getComponent<WeaponBullet>();
    ASSERT_NE(hits, nullptr) << id;
    // The damage is compared with the number the store shows the player, so changing either one
    // means changing the other.
    EXPECT_FLOAT_EQ(hits->enemyDamage, static_cast<float>(leadingNumber(good->description))) << id;
  }
}

TEST_F(CombatTemplatesTest, EachMissileGoodLaunchesAsManyMissilesAsItsDescriptionSays) {
  for (const StoreItem* good : KavorelStoreAssets::WEAPONS_SECONDARY_CATEGORY.goods) {
    const std::string id(good->itemId);
    SceneObject* shot = loadExpected("SecondaryWeapons/" + id);
    if (!shot) continue;
    const auto* meta = shot->getComponent<StoreMeta>();
    ASSERT_NE(meta, nullptr) << id;
    EXPECT_EQ(meta->ItemID, id);
    EXPECT_EQ(meta->weaponType, StoreMeta::WeaponType::HomingMissle) << id;
    // Missiles are counted over the whole template, root and children, because one good can launch
    // several.
    const std::vector<HomingMissile*> missiles = all<HomingMissile>(*shot);
    EXPECT_EQ(static_cast<int>(missiles.size()), leadingNumber(good->description)) << id;
    for (const HomingMissile* missile : missiles) {
      const SceneObject& body = missile->object();
      EXPECT_EQ(body.tag(), kv::Name("Projectile")) << id;
      EXPECT_NE(body.getComponent<kv::Rigidbody>(), nullptr) << id;
      EXPECT_NE(body.getComponent<kv::Collider>(), nullptr) << id;
      EXPECT_FALSE(body.getComponent<ShotBehavior>()) << id << ": physics flies a missile";
      // Guards the child(0) call below.
      ASSERT_GT(body.transform().childCount(), 0u) << id;
      // The trail is found by position, not by name, so it has to stay the missile's first child.
      EXPECT_NE(body.transform().child(0)->object().getComponent<kv::ParticleSystem>(), nullptr)
          << id << ": the trail";
    }
  }
}

// Gathers the range of health and score for each level in a folder, then requires the ranges of
// neighbouring levels to lie apart. Air and ground enemies are compared only within their own
// folder.
TEST_F(CombatTemplatesTest, EnemiesAreTaggedFiledAndToughenWithTheirLevel) {
  int coninators = 0;
  for (const char* folder : {"Enemies/Air", "Enemies/Ground"}) {
    std::vector<SceneObject*> roster;
    resources().loadAllTemplates(folder, roster);
    EXPECT_GE(roster.size(), 6u) << folder;
    std::map<objectLevel, std::pair<float, float>> health;  // lowest, highest per level
    std::map<objectLevel, std::pair<float, float>> score;
    for (SceneObject* enemy : roster) {
      const std::string name = enemy->name().str();
      EXPECT_EQ(enemy->tag(), kv::Name("Enemy")) << name;
      const auto* level = enemy->getComponent<ObjectLevel>();
      const auto* stats = enemy->getComponent<Enemy>();
      ASSERT_TRUE(level && stats) << name;
      EXPECT_NE(enemy->getComponent<kv::Collider>(), nullptr) << name;
      EXPECT_NE(enemy->getComponent<kv::Renderer>(), nullptr) << name;
      EXPECT_NE(enemy->getComponent<BounceSquishHelper>(), nullptr) << name;
      // Counted across both folders, since the check after the loop wants exactly one in the whole
      // roster.
      coninators += enemy->getComponent<ConinatorEnemy>() ? 1 : 0;
      if (enemy->getComponent<ConinatorEnemy>()) {
        // The guns are looked up by their full path from the root, so renaming or moving a bone
        // above them breaks the lookup.
        EXPECT_NE(enemy->transform().find("Armature/Body/LeftArmGun"), nullptr) << name;
        EXPECT_NE(enemy->transform().find("Armature/Body/RightArmGun"), nullptr) << name;
      }
      // An enemy for any level has no place in the order of toughness, so it is left out of the
      // ranges. The checks above still apply to it.
      if (level->level == objectLevel::ANY) continue;
      // The first enemy of a level opens the range with its own value at both ends. For later ones
      // try_emplace leaves the entry alone and the lines below widen it: health of 10, 30 and then
      // 20 ends as 10 to 30.
      auto [h, inserted] = health.try_emplace(level->level, stats->enemyHealth, stats->enemyHealth);
      auto [s, fresh] = score.try_emplace(level->level, stats->enemyScore, stats->enemyScore);
      h->second = {std::min(h->second.first, stats->enemyHealth),
                   std::max(h->second.second, stats->enemyHealth)};
      s->second = {std::min(s->second.first, stats->enemyScore),
                   std::max(s->second.second, stats->enemyScore)};
    }
    for (auto [lower, higher] : {std::pair{objectLevel::Level1, objectLevel::Level2},
                                 std::pair{objectLevel::Level2, objectLevel::Level3}}) {
      // Without this, the index operator below would quietly add a range of zeros for a missing
      // level.
      ASSERT_TRUE(health.count(lower) && health.count(higher)) << folder;
      // The toughest enemy of the lower level must be weaker than the weakest of the higher one;
      // equal values fail too.
      EXPECT_LT(health[lower].second, health[higher].first) << folder;
      EXPECT_LT(score[lower].second, score[higher].first) << folder;
    }
  }
  EXPECT_EQ(coninators, 1);
  const SceneObject* launcher = loadExpected("Enemies/Ground/misslelauncher_lvl1");
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(launcher->name(), kv::Name("misslelauncher_lvl1"));
}

// How an enemy shows on a 1280 x 720 screen: the game camera is 24 units wide and looks down
// at 60 degrees, so a model's depth and height share the screen's height.
struct OnScreen {
  float width;
  float height;
  // The narrower side decides how readable an enemy is, so the pixel limits are applied to it.
  float smaller() const { return std::min(width, height); }
};

// The bounds of everything an enemy draws (its shadow aside), in its own frame.
kv::render::Aabb modelBounds(const SceneObject& enemy) {
  kv::render::Aabb model;
  std::vector<kv::MeshFilter*> filters;
  enemy.getComponentsInChildren(filters, true);
  // Going through the enemy's inverse cancels its own position, rotation and scale. The size comes
  // out unscaled, and callers multiply by the scale they want to test.
  const kv::Mat4 toEnemy = enemy.transform().worldToLocal();
  for (const kv::MeshFilter* filter : filters) {
    // Filters without a mesh have no bounds to add. If nothing is left, the box stays empty, which
    // the caller asserts against.
    if (filter->object().getComponent<GroundShadow>() || !filter->mesh()) continue;
    model.grow(filter->mesh()->bounds().transformed(toEnemy * filter->transform().localToWorld()));
  }
  return model;
}

OnScreen onScreen(const glm::vec3& size) {
  constexpr float kPixelsPerUnit = 1280.0f / 24.0f;
  return {size.x * kPixelsPerUnit,
          (size.z * std::sin(glm::radians(60.0f)) + size.y * 0.5f) * kPixelsPerUnit};
}

// Measures each enemy at three scales, then compares its box with the drawn model. The baby case
// asks most of the width: at 0.5 * 0.6 a model must be 2.75 units wide to reach 44 pixels, while
// 1.8 units are enough for 48 pixels in a formation.
TEST_F(CombatTemplatesTest, EnemiesReadAtPhoneSizeAloneInFormationsAndAsBabiesAndCollideAsDrawn) {
  // A formation sets its members' scale to 0.5, a baby formation scales itself by 0.6 on top.
  constexpr float kMemberScale = 0.5f;
  constexpr float kBabyScale = 0.6f;
  constexpr float kLeastPixels = 48.0f;
  constexpr float kLeastBabyPixels = 44.0f;
  for (const char* folder : {"Enemies/Air", "Enemies/Ground"}) {
    std::vector<SceneObject*> roster;
    resources().loadAllTemplates(folder, roster);
    for (SceneObject* enemy : roster) {
      const std::string name = enemy->name().str();
      const auto* box = enemy->getComponent<kv::BoxCollider>();
      ASSERT_NE(box, nullptr) << name;
      const kv::render::Aabb model = modelBounds(*enemy);
      ASSERT_FALSE(model.empty()) << name;
      // Only the x scale is read, so this relies on enemies being scaled evenly on all axes.
      const float alone = enemy->transform().localScale().x;
      EXPECT_GE(onScreen(model.size() * alone).smaller(), kLeastPixels) << name << " alone";
      // The formation's scale replaces the enemy's own, which is why alone is not multiplied in
      // here.
      EXPECT_GE(onScreen(model.size() * kMemberScale).smaller(), kLeastPixels)
          << name << " in a formation";
      EXPECT_GE(onScreen(model.size() * kMemberScale * kBabyScale).smaller(), kLeastBabyPixels)
          << name << " as a baby";
      // Shots and the ship meet what the player sees: the box spans the model across the lane
      // and along the flight, neither much smaller nor much larger.
      for (int axis : {0, 2}) {
        // Axis 0 is x and 2 is z; height is left out. For a model 2 units wide the box may be 1.5
        // to 2.5 wide, with its centre at most 0.3 off.
        EXPECT_NEAR(box->size[axis], model.size()[axis], 0.25f * model.size()[axis])
            << name << " axis " << axis;
        EXPECT_NEAR(box->center[axis], model.center()[axis], 0.15f * model.size()[axis])
            << name << " axis " << axis;
      }
      // Ground enemies stand at 0.75 and stay clear of the ship's hull flying at 2 above them.
      if (std::string_view(folder) == "Enemies/Ground") {
        // Leaves 0.85 units above the standing height, so a model scaled by 0.5 may reach up to
        // 1.7 in its own frame.
        EXPECT_LE(0.75f + model.max.y * alone, 1.6f) << name;
        // The box's top needs its own check, since the loop above does not compare heights.
        EXPECT_LE(0.75f + (box->center.y + box->size.y * 0.5f) * alone, 1.6f) << name;
      }
    }
  }
}

// A pooled effect names its pool as text. Renaming a holder under Level/Combat therefore means
// changing the Pool value of each effect it lists, or the two no longer match.
TEST_F(CombatTemplatesTest, EffectPoolsHandOutCopiesThatComeBackToThem) {
  for (const char* name : {"ExplosionPool", "SmallExplosionPool", "ScoreTextPool", "EnemyShotPool",
                           "RocketExplosionPool"}) {
    SceneObject* holder = combatChild(name);
    if (!holder) continue;
    const auto* pool = holder->getComponent<GenericObjectPooler>();
    ASSERT_NE(pool, nullptr) << name;
    ASSERT_FALSE(pool->objectsToPool.empty()) << name;
    for (const kv::TemplateRef& effect : pool->objectsToPool) {
      ASSERT_TRUE(effect) << name;
      const auto* back = effect.get()->getComponent<ReturnToPoolAfterTime>();
      ASSERT_NE(back, nullptr) << effect.path;
      EXPECT_EQ(back->Pool, name) << effect.path;
    }
  }
  SceneObject* explosions = combatChild("ExplosionPool");
  ASSERT_NE(explosions, nullptr);
  const auto* pool = explosions->getComponent<GenericObjectPooler>();
  // Only the first entry is checked for the decals child, so the order of this pool's list
  // matters.
  ASSERT_TRUE(pool && !pool->objectsToPool.empty() && pool->objectsToPool.front());
  const SceneObject* explosion = pool->objectsToPool.front().get();
  EXPECT_NE(explosion->transform().find("decals_group_component"), nullptr);
}

// Each spawn point needs a creator and a filled pool side by side on the same object, and each
// pool entry needs an ObjectLevel. The walls are checked apart because their pieces are told from
// one another by name.
TEST_F(CombatTemplatesTest, SpawnPointsAndTheWallCreatorHoldWhatTheirCallersAskFor) {
  for (const char* name : {"Decoration Spawn", "Ground Decal Spawn", "Ground Obstacle Spawn",
                           "Air Spawn Standalone", "Ground Spawn Standalone"}) {
    SceneObject* point = combatChild(name);
    if (!point) continue;
    EXPECT_EQ(point->tag(), kv::Name("SpawnPoint")) << name;
    EXPECT_NE(point->getComponent<GenericObstacleCreator>(), nullptr) << name;
    const auto* pool = point->getComponent<ObjectPooler>();
    ASSERT_NE(pool, nullptr) << name;
    EXPECT_FALSE(pool->EnemyTemplates.empty()) << name;
    for (const kv::TemplateRef& entry : pool->EnemyTemplates) {
      ASSERT_TRUE(entry) << name;
      EXPECT_NE(entry.get()->getComponent<ObjectLevel>(), nullptr) << entry.path;
      // The tag rule holds for this one point; entries of the other points may carry other tags.
      if (std::string(name) == "Ground Obstacle Spawn") {
        const kv::Name tag = entry.get()->tag();
        EXPECT_TRUE(tag == kv::Name("Obstacle") || tag == kv::Name("Pole")) << entry.path;
      }
    }
  }

  SceneObject* walls = combatChild("Wall Spawn Point");
  ASSERT_NE(walls, nullptr);
  EXPECT_NE(walls->getComponent<WallObstacleCreator>(), nullptr);
  const auto* wallPool = walls->getComponent<ObjectPooler>();
  ASSERT_NE(wallPool, nullptr);
  // Keyed by the template's own name. Of two entries with the same name the later one stays, and
  // an entry that did not load is skipped, so a missing piece shows up as a count of 0 below.
  std::map<std::string, const SceneObject*> pieces;
  for (const kv::TemplateRef& entry : wallPool->EnemyTemplates) {
    if (const SceneObject* piece = entry.get()) pieces[piece->name().str()] = piece;
  }
  for (const char* piece : {"WallStart", "WallReal", "WallTurret", "WallEnd"}) {
    ASSERT_EQ(pieces.count(piece), 1u) << piece;
    const SceneObject& wall = *pieces[piece];
    const auto* level = wall.getComponent<ObjectLevel>();
    ASSERT_NE(level, nullptr) << piece;
    EXPECT_EQ(level->level, objectLevel::Level1) << piece;
    EXPECT_NE(wall.getComponent<WallDestroy>(), nullptr) << piece;
    // Also makes the child(0) lookup below valid: the first child is the one that must have a
    // renderer.
    ASSERT_GT(wall.transform().childCount(), 0u) << piece;
    EXPECT_NE(wall.transform().child(0)->object().getComponent<kv::Renderer>(), nullptr) << piece;
    // The end cap must not take itself for the piece to close.
    EXPECT_EQ(wall.tag() == kv::Name("Wall"), std::string(piece) != "WallEnd") << piece;
  }
  // The loop has asserted that the piece exists, so the index operator cannot add a null entry
  // here.
  EXPECT_GE(pieces["WallStart"]->transform().childCount(), 2u);
}

TEST_F(CombatTemplatesTest, ThePowerupsThatKillsAndTheRunDropExist) {
  for (const char* powerup : {"Powerups/SpeedPowerup", "Powerups/ShieldPowerup",
                              "Powerups/WeaponPowerup", "Powerups/WeaponSpeedPowerup"}) {
    SceneObject* pickup = loadExpected(powerup);
    if (!pickup) continue;
    EXPECT_NE(pickup->getComponent<kv::AudioSource>(), nullptr) << powerup;
    // The renderer may sit anywhere in the pickup, while the audio source has to be on its root.
    EXPECT_FALSE(all<kv::Renderer>(*pickup).empty()) << powerup;
  }
}

}  // namespace
}  // namespace game
