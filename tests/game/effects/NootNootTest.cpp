/*
 * Places a NootNoot model far from the ship, then close to it, then far again with the ship dying,
 * and checks after one frame each time where the rotor points.
 */
#include <gtest/gtest.h>

#include "game/effects/NootNoot.h"
#include "game/run/PlayerController.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using NootNootTest = test::CombatFixture;

TEST_F(NootNootTest, TheRotorFollowsTheShipUntilItIsCloseThenLooksBehindIt) {
  kv::SceneObject* ship =
      spawn(R"({ "name": "Ship", "tag": "Player", "position": [-5, 2, 0], "components": [] })");
  auto* controller = ship->addComponent<PlayerController>();
  kv::SceneObject* model =
      spawn(R"({ "name": "Noot", "position": [10, 0, 3], "components": [ { "type": "NootNoot" } ],
      "children": [ { "name": "Armature", "components": [], "children": [ { "name": "Base",
        "components": [], "children": [ { "name": "Rotor", "position": [0, 1, 0], "components": [] } ] } ] } ] })");
  const kv::Transform& rotor = requireChild(*model, "Armature/Base/Rotor");
  // The dot product of two unit vectors: 1 means the rotor points exactly at the point.
  auto facing = [&](const kv::Vec3& point) {
    return glm::dot(rotor.forward(), glm::normalize(point - rotor.position()));
  };

  frames(1);
  EXPECT_NEAR(facing(ship->transform().position()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(rotor.right(), kv::kForward), 0.0f, 1e-4f);  // turned with +z as up

  model->transform().setPosition({-2.5f, 0, 3});  // 2.5 ahead of the ship: close
  frames(1);
  EXPECT_NEAR(facing({-20, 3, 0}), 1.0f, 1e-4f);

  // While the ship is dying the rotor freezes where it is.
  model->transform().setPosition({10, 0, 3});
  // The model has just been moved far away again, where a live ship would make the rotor turn back
  // towards it. An unchanged rotation therefore shows the freeze.
  controller->isDying = true;
  const kv::Quat frozen = rotor.rotation();
  frames(1);
  EXPECT_LT(kv::angleBetween(rotor.rotation(), frozen), 1e-3f);
}

}  // namespace
}  // namespace game
