#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {
namespace {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public Behaviour {
  KV_BEHAVIOUR(Recorder)
 public:
  std::string label = "r";

 private:
  void awake() override { journal().push_back(label + ".awake"); }
  void onEnable() override { journal().push_back(label + ".enable"); }
  void start() override { journal().push_back(label + ".start"); }
  void update() override { journal().push_back(label + ".update"); }
  void lateUpdate() override { journal().push_back(label + ".late"); }
  void onDisable() override { journal().push_back(label + ".disable"); }
  void onDestroy() override { journal().push_back(label + ".destroy"); }
};

class UpdateOnly : public Behaviour {
  KV_BEHAVIOUR(UpdateOnly)
  void update() override {}
};

TEST(TypeRegistry, RecordsOnlyTheHooksATypeDefines) {
  const ComponentType& type = componentType<UpdateOnly>();
  EXPECT_EQ(type.hooks, static_cast<HookMask>(Hook::Update));
  EXPECT_EQ(type.name, Name("UpdateOnly"));
}

struct HookOrderTest : ::testing::Test {
  void SetUp() override { journal().clear(); }
  void frame() {
    world.beginFrame(1.0 / 90.0);
    world.runUpdate();
    world.runLateUpdate();
    world.endFrame();
  }
  World world;
};

TEST_F(HookOrderTest, CreationRunsAwakeAndEnableAtOnceAndStartBeforeTheFirstUpdate) {
  SceneObject* object = world.createObject("A");
  object->addComponent<Recorder>();
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable"}));
  frame();
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(HookOrderTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject* object = world.createObject("A");
  object->addComponent<Recorder>();
  frame();
  journal().clear();
  Ref<SceneObject> handle(object);
  world.destroy(object);
  EXPECT_EQ(world.find("A"), object);
  EXPECT_TRUE(handle);
  world.endFrame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.disable", "r.destroy"}));
}

}  // namespace
}  // namespace kv
