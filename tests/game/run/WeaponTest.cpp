#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/run/Weapon.h"
#include "game/run/WeaponController.h"
#include "game/store/StoreMeta.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

class WeaponTest : public test::CombatFixture {
 protected:
  // A ship facing +x with the four mounts; the mounts are turned so that shots fly where the
  // ship faces. Only the inner left mount is loaded, with a bare shot.
  SceneObject* ship(float reloadTime) {
    writeTemplate("Test/Shot",
                  R"({ "name": "Shot", "components": [ { "type": "ShotBehavior" } ] })");
    // The ship's left is its local -x, which is world +z once the ship faces +x.
    auto mount = [&](const char* name, float x, bool loaded) {
      return std::string(R"({ "name": ")") + name + R"(", "position": [)" + std::to_string(x) +
             R"(, 0, 0], "rotation": [0, -90, 0], "components": [
          { "type": "Weapon", "reloadTime": )" +
             std::to_string(reloadTime) + (loaded ? R"(, "shot": "Test/Shot")" : "") + " } ] }";
    };
    return spawn(
        R"({ "name": "Ship", "tag": "Player", "position": [-5, 2, 0], "rotation": [0, 90, 0],
        "components": [], "children": [ )" +
        mount("Inner Left Weapon", -0.5f, true) + ", " + mount("Inner Right Weapon", 0.5f, false) +
        ", " + mount("Outer Left Weapon", -1.0f, false) + ", " +
        mount("Outer Right Weapon", 1.0f, false) + " ] }");
  }

  std::vector<SceneObject*> shots() {
    std::vector<SceneObject*> found;
    world().findAllWithTag("Projectile", found);
    return found;
  }

  static Weapon& mount(SceneObject& ship, const char* name) {
    return require<Weapon>(requireChild(ship, name).object());
  }
};

TEST_F(WeaponTest, AMountFiresOnlyOnceItsReloadTimeHasPassedHoweverOftenItIsAsked) {
  SceneObject* craft = ship(0.5f);
  Weapon& gun = mount(*craft, "Inner Left Weapon");
  std::vector<int> firedAt;
  for (int frame = 1; frame <= 270; ++frame) {  // three seconds
    frames(1);
    const std::size_t before = shots().size();
    for (int call = 0; call < 5; ++call) gun.Fire();
    if (shots().size() > before) firedAt.push_back(frame);
    EXPECT_LE(shots().size(), before + 1) << "frame " << frame;
  }
  // Half a second is 45 frames; whether the 45th frame already counts as past it is a matter
  // of rounding, so no more than six shots in three seconds, never two closer than that.
  EXPECT_GE(firedAt.size(), 5u);
  EXPECT_LE(firedAt.size(), 6u);
  for (std::size_t i = 1; i < firedAt.size(); ++i) EXPECT_GE(firedAt[i] - firedAt[i - 1], 45);
}

TEST_F(WeaponTest, ShotsAreTaggedCentredOnTheShipAndFlyTheWayItFaces) {
  SceneObject* craft = ship(0.1f);
  frames(10);
  mount(*craft, "Inner Left Weapon").Fire();
  mount(*craft, "Inner Right Weapon").Fire();  // empty: never fires
  std::vector<SceneObject*> fired = shots();
  ASSERT_EQ(fired.size(), 1u);
  SceneObject* shot = fired.front();
  // The inner left mount is at z 0.5 of the ship's world; with the right mount empty the single
  // gun's shot starts 0.5 further over, on the ship's centre line, a little above it.
  const kv::Vec3 start = shot->transform().position();
  EXPECT_NEAR(start.x, -5.0f, 1e-4f);
  EXPECT_NEAR(start.y, 2.1f, 1e-4f);
  EXPECT_NEAR(start.z, 0.0f, 1e-4f);
  frames(9);
  const kv::Vec3 moved = shot->transform().position() - start;
  EXPECT_NEAR(moved.x, 30.0f * 9 / 90, 1e-3f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

class WeaponLevelTest : public WeaponTest {
 protected:
  void writeShot(const char* id, const char* type, int level) {
    writeTemplate(std::string("PrimaryWeapons/") + id,
                  std::string(R"({ "name": ")") + id +
                      R"(", "components": [ { "type": "StoreMeta", "weaponType": ")" + type +
                      R"(", "weaponLevel": )" + std::to_string(level) + R"(, "ItemID": ")" + id +
                      R"(" } ] })");
  }

  std::string innerLeftShot(SceneObject& craft) {
    const SceneObject* loaded = mount(craft, "Inner Left Weapon").shot.get();
    return loaded ? loaded->name().str() : "(none)";
  }
};

TEST_F(WeaponLevelTest, ALevelUpTakesTheNextTemplateThatExistsAndNeverGoesPastTheTop) {
  // Bullets exist at levels 0, 1 and 3; lasers at 0 and 1.
  writeShot("aa_bullet_0", "Bullet", 0);
  writeShot("aa_bullet_1", "Bullet", 1);
  writeShot("aa_bullet_3", "Bullet", 3);
  writeShot("bb_laser_0", "Laser", 0);
  writeShot("bb_laser_1", "Laser", 1);
  SceneObject* craft = ship(0.5f);
  auto* controller = craft->addComponent<WeaponController>();

  struct Case {
    StoreMeta::WeaponType type;
    int from;
    int asked;
    int level;
    const char* shot;
  };
  const Case cases[] = {
      {StoreMeta::WeaponType::Bullet, 0, 1, 1, "aa_bullet_1"},
      {StoreMeta::WeaponType::Bullet, 1, 2, 1, "aa_bullet_1"},  // no level 2: the nearest below
      {StoreMeta::WeaponType::Bullet, 1, 3, 3, "aa_bullet_3"},
      {StoreMeta::WeaponType::Bullet, 3, 4, 3, "aa_bullet_3"},  // the top stays the top
      {StoreMeta::WeaponType::Laser, 0, 1, 1, "bb_laser_1"},
      {StoreMeta::WeaponType::Laser, 1, 2, 1, "bb_laser_1"},
  };
  for (const Case& c : cases) {
    controller->weaponType = c.type;
    controller->SetWeaponLevel(c.from);
    controller->SetWeaponLevel(c.asked);
    EXPECT_EQ(controller->weaponLevel, c.level) << c.from << " -> " << c.asked;
    EXPECT_EQ(innerLeftShot(*craft), c.shot) << c.from << " -> " << c.asked;
  }
}

}  // namespace
}  // namespace game
