#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

class LookupMarker : public Component {
  KV_COMPONENT(LookupMarker)
};

// Two scenes loaded one after the other, then an object made at run time:
//   First:  Dup#1 (Enemy), Other (Enemy) > Child "Dup#child", Dup#2
//   Second: Dup#3 (Enemy)
//   run time (joins the active scene, First): Dup#4 (Enemy)
// Every object carries a marker; ids tell the objects named alike apart.
struct Lookups : test::EngineFixture {
  void SetUp() override {
    auto make = [this](World& w, Scene& scene, const char* name, const char* tag) {
      SceneObject* object = w.createObjectIn(scene, name);
      if (*tag) object->setTag(tag);
      object->addComponent<LookupMarker>();
      all.push_back(object);
      return object;
    };
    world().setSceneLoader("First", [make](World& w, Scene& scene) {
      make(w, scene, "Dup", "Enemy");
      SceneObject* parent = make(w, scene, "Other", "Enemy");
      make(w, scene, "Dup", "")->transform().setParent(&parent->transform());
      make(w, scene, "Dup", "");
      return true;
    });
    world().setSceneLoader("Second", [make](World& w, Scene& scene) {
      make(w, scene, "Dup", "Enemy");
      return true;
    });
    ASSERT_TRUE(world().loadSceneNow("First"));
    ASSERT_TRUE(world().loadSceneNow("Second", SceneLoadMode::Additive));
    SceneObject* late = world().createObject("Dup");
    late->setTag("Enemy");
    late->addComponent<LookupMarker>();
    all.push_back(late);
    dup1 = all[0];
    other = all[1];
    child = all[2];
    dup2 = all[3];
    dup3 = all[4];
    dup4 = all[5];
  }

  std::vector<SceneObject*> tagged(const char* tag) {
    std::vector<SceneObject*> out;
    world().findAllWithTag(tag, out);
    return out;
  }
  std::vector<SceneObject*> marked() {
    std::vector<LookupMarker*> markers;
    world().findObjectsOfType(markers);
    std::vector<SceneObject*> out;
    for (LookupMarker* marker : markers) out.push_back(&marker->object());
    return out;
  }

  std::vector<SceneObject*> all;
  SceneObject *dup1, *other, *child, *dup2, *dup3, *dup4;
};

TEST_F(Lookups, FollowSceneLoadOrderThenCreationOrder) {
  EXPECT_EQ(dup4->scene(), dup1->scene());
  EXPECT_EQ(world().find("Dup"), dup1);
  EXPECT_EQ(world().findWithTag("Enemy"), dup1);
  EXPECT_EQ(tagged("Enemy"), (std::vector<SceneObject*>{dup1, other, dup4, dup3}));
  EXPECT_EQ(marked(), (std::vector<SceneObject*>{dup1, other, child, dup2, dup4, dup3}));
  EXPECT_EQ(world().findObjectOfType<LookupMarker>(), dup1->getComponent<LookupMarker>());
}

TEST_F(Lookups, SkipInactiveObjectsAndChildrenOfInactiveParents) {
  // Each step deactivates one more object; find moves on to the next active one in order.
  struct Step {
    SceneObject* deactivate;
    SceneObject* found;
  };
  const Step steps[] = {{dup1, child}, {other, dup2}, {dup2, dup4}, {dup4, dup3}, {dup3, nullptr}};
  for (const Step& step : steps) {
    step.deactivate->setActive(false);
    EXPECT_EQ(world().find("Dup"), step.found) << step.deactivate->name().str();
  }
  EXPECT_EQ(world().findWithTag("Enemy"), nullptr);
  EXPECT_TRUE(tagged("Enemy").empty());
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(world().findObjectOfType<LookupMarker>(), nullptr);
  EXPECT_EQ(world().findPath("Other/Dup"), nullptr);
  // Activating the parent again brings the child back into lookups.
  other->setActive(true);
  EXPECT_EQ(world().find("Dup"), child);
  EXPECT_EQ(world().findPath("Other/Dup"), child);
  EXPECT_EQ(marked(), (std::vector<SceneObject*>{other, child}));
}

TEST_F(Lookups, DestroyedObjectsLeaveLookupsAtTheEndOfTheFrame) {
  world().destroy(dup1);
  EXPECT_EQ(world().find("Dup"), dup1);
  world().endFrame();
  EXPECT_EQ(world().find("Dup"), child);
  EXPECT_EQ(tagged("Enemy"), (std::vector<SceneObject*>{other, dup4, dup3}));
}

TEST(TransformFind, FindsChildrenByNameAndPathInactiveOnesToo) {
  World world;
  SceneObject* root = world.createObject("Root");
  auto addChild = [&world](SceneObject* parent, const char* name) {
    SceneObject* object = world.createObject(name);
    object->transform().setParent(&parent->transform());
    return object;
  };
  SceneObject* armature = addChild(root, "Armature");
  SceneObject* body = addChild(armature, "Body");
  SceneObject* gun = addChild(body, "LeftArmGun");
  SceneObject* hidden = addChild(root, "Hidden");
  SceneObject* deep = addChild(hidden, "Deep");
  hidden->setActive(false);

  struct Case {
    const char* path;
    SceneObject* found;
  };
  const Case cases[] = {
      {"Armature", armature},
      {"Armature/Body/LeftArmGun", gun},
      {"Hidden", hidden},
      {"Hidden/Deep", deep},
      {"Body", nullptr},  // a grandchild is not a direct child
      {"Armature/Nope", nullptr},
      {"Armature/Body/LeftArmGun/More", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    Transform* found = root->transform().find(c.path);
    EXPECT_EQ(found ? &found->object() : nullptr, c.found) << c.path;
  }
  // The world's path lookup starts at a root object and, like every world lookup, only
  // returns active objects.
  EXPECT_EQ(world.findPath("Root/Armature/Body/LeftArmGun"), gun);
  EXPECT_EQ(world.findPath("Root/Hidden/Deep"), nullptr);
  EXPECT_EQ(world.findPath("Armature/Body"), nullptr);
}

}  // namespace
}  // namespace kv
