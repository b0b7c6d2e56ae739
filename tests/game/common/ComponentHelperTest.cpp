/*
 * Exercises the lookup of behaviours by class name and the adding of one to an object by that
 * name. The fixture registers the game's component types and resets the game state before each
 * test, then a scratch engine supplies the world the objects live in. Lookups that find nothing
 * give null, while a null object is an error that is thrown.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/common/ComponentHelper.h"
#include "game/run/CameraShake.h"
#include "tests/support/ScratchEngine.h"

namespace game {
namespace {

class ComponentHelperTest : public ::testing::Test {
 protected:
  ComponentHelperTest() {
    registerGameComponents();
    GameState::resetAll();
  }
  ~ComponentHelperTest() override { GameState::resetAll(); }

  kv::test::ScratchEngine scratch;
};

TEST_F(ComponentHelperTest, FindsBehavioursByTheirClassNamesOnly) {
  ComponentHelper::Init();
  const kv::ComponentType* shake = ComponentHelper::GetComponentTypeByName("CameraShake");
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake, &kv::componentType<CameraShake>());
  // Names that are not behaviours, or not names at all, find nothing.
  for (const char* name : {"", "NoSuchBehaviour", "cameraShake", "Canvas", "MeshRenderer"}) {
    // The lower-case "cameraShake" shows that the match is case-sensitive.
    EXPECT_EQ(ComponentHelper::GetComponentTypeByName(name), nullptr) << name;
  }
}

TEST_F(ComponentHelperTest, AddsTheNamedBehaviourAndReturnsIt) {
  kv::SceneObject* object = scratch.world().createObject("Camera");
  kv::Component* added = ComponentHelper::AddComponent(object, "CameraShake");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added, object->getComponent<CameraShake>());

  // Counted after the successful add, so the comparison below shows that a failed add leaves the
  // object as it was.
  const std::size_t components = object->componentCount();
  EXPECT_EQ(ComponentHelper::AddComponent(object, "NoSuchBehaviour"), nullptr);
  EXPECT_EQ(ComponentHelper::AddComponent(object, ""), nullptr);
  EXPECT_EQ(object->componentCount(), components);
}

TEST_F(ComponentHelperTest, AMissingObjectIsAnArgumentErrorNamingGo) {
  try {
    ComponentHelper::AddComponent(nullptr, "CameraShake");
    // Reached only when the call above did not throw.
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    // The whole message is the parameter name, so a reworded message breaks this check.
    EXPECT_EQ(std::string(error.what()), "go");
  }
}

// A session started straight in a game scene never ran the launch scene's Init.
TEST_F(ComponentHelperTest, IsBuiltOnFirstUseWhenInitHasNotRun) {
  EXPECT_NE(ComponentHelper::GetComponentTypeByName("CameraShake"), nullptr);
}

}  // namespace
}  // namespace game
