/*
 * Checks that destroying only marks an entity, and that the end of the frame removes it and turns
 * the handles to it null. Tests on the engine fixture get that from frame(); those that run passes
 * by hand must call endFrame before they expect anything gone. The Handles tests use a bare World
 * and look at slot and generation, which tell an old handle from a new entity in the same place.
 */
#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

using test::addRecorder;
using test::Recorder;

struct Destroy : test::EngineFixture {};

TEST_F(Destroy, ObjectStaysFoundUntilTheFrameEndsThenEveryHandleReadsNull) {
  SceneObject* object = world().createObject("Doomed");
  SceneObject* child = world().createObject("Child");
  child->transform().setParent(&object->transform());
  Recorder* recorder = addRecorder(*child, "c");
  const Ref<SceneObject> objectRef(object);
  const Ref<SceneObject> childRef(child);
  const Ref<Recorder> recorderRef(recorder);
  const Ref<Behaviour> behaviourRef(recorderRef);
  // Taken once all objects and handles exist, so the difference at the end comes from the
  // destruction alone.
  const std::uint32_t liveBefore = entity_table::liveCount();

  world().destroy(object);
  EXPECT_TRUE(object->isDestroying());
  // Runs passes without ending the frame, which shows that they don't remove anything themselves.
  world().runUpdate();
  world().runLateUpdate();
  EXPECT_EQ(world().find("Doomed"), object);
  EXPECT_EQ(world().findPath("Doomed/Child"), child);
  EXPECT_TRUE(objectRef && childRef && recorderRef && behaviourRef);

  world().endFrame();
  EXPECT_EQ(world().find("Doomed"), nullptr);
  EXPECT_EQ(world().find("Child"), nullptr);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_FALSE(behaviourRef);
  EXPECT_EQ(objectRef.get(), nullptr);
  // Two objects and one component gave their slots back.
  EXPECT_EQ(entity_table::liveCount(), liveBefore - 3);
}

TEST_F(Destroy, RepeatedNullAndTemplateDestroysAreHarmless) {
  SceneObject* object = world().createObject("Twice");
  addRecorder(*object, "t");
  world().destroy(object);
  world().destroy(object);
  world().destroy(static_cast<SceneObject*>(nullptr));
  world().destroy(static_cast<Component*>(nullptr));
  SceneObject* templ = world().createTemplateObject("Template");
  const Ref<SceneObject> templateRef(templ);
  world().destroy(templ);
  // Throws away the setup entries. The second endFrame below would then reveal an object destroyed
  // twice by a repeated t.destroy.
  take();
  world().endFrame();
  world().endFrame();
  EXPECT_EQ(take(), (test::Lines{"t.disable", "t.destroy"}));
  EXPECT_TRUE(templateRef);
}

TEST_F(Destroy, ComponentAloneLeavesItsObjectAndSiblings) {
  SceneObject* object = world().createObject("Holder");
  Recorder* first = addRecorder(*object, "first");
  Recorder* second = addRecorder(*object, "second");
  const Ref<Recorder> secondRef(second);
  world().destroy(second);
  EXPECT_TRUE(second->isDestroying());
  // The marked component still counts until the frame ends.
  EXPECT_EQ(object->componentCount(), 2u);
  frame();
  EXPECT_FALSE(secondRef);
  ASSERT_EQ(object->componentCount(), 1u);
  EXPECT_EQ(object->getComponent<Recorder>(), first);
  EXPECT_EQ(world().find("Holder"), object);
  EXPECT_TRUE(first->isLive());
}

// Destroy after a delay counts scaled time: a time scale of 0 holds it.
TEST_F(Destroy, AfterADelayOfScaledTime) {
  struct Case {
    const char* name;
    bool component;
  };
  for (const Case& c : {Case{"object", false}, Case{"component", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* object = world().createObject("Timed");
    Recorder* recorder = addRecorder(*object, "t");
    const Ref<SceneObject> objectRef(object);
    const Ref<Recorder> recorderRef(recorder);
    if (c.component) {
      world().destroy(recorder, 0.5f);
    } else {
      world().destroy(object, 0.5f);
    }
    frames(4, 0.1);  // 0.4 s
    EXPECT_TRUE(recorderRef);
    // Thirty frames of 0.1 s now add no scaled time, so the delay stays at 0.4 of 0.5 s and the
    // next full-speed frame completes it.
    Time::setTimeScale(0.0f);
    frames(30, 0.1);
    EXPECT_TRUE(recorderRef);
    Time::setTimeScale(1.0f);
    frame(0.1);  // 0.5 s
    EXPECT_FALSE(recorderRef);
    // Destroying the object takes its recorder along, while destroying the recorder leaves the
    // object, which is then removed by hand.
    EXPECT_EQ(static_cast<bool>(objectRef), c.component);
    if (objectRef) world().destroy(objectRef.get());
    frame();
  }
}

TEST(Handles, AReusedSlotNeverResurrectsAnOldHandle) {
  World world;
  SceneObject* first = world.createObject("First");
  const Ref<SceneObject> old(first);
  const std::uint32_t oldSlot = old.slot();
  world.destroy(first);
  world.endFrame();
  ASSERT_FALSE(old);

  // New entities take freed slots; find the one that took the old slot.
  std::vector<Ref<SceneObject>> fresh;
  const Ref<SceneObject>* reuser = nullptr;
  for (int i = 0; i < 8 && !reuser; ++i) {
    fresh.emplace_back(world.createObject("Fresh"));
    // Points into the vector, which is sound only because the loop stops here: another
    // emplace_back could move the elements.
    if (fresh.back().slot() == oldSlot) reuser = &fresh.back();
  }
  ASSERT_NE(reuser, nullptr) << "no new object took the freed slot";
  EXPECT_TRUE(*reuser);
  // The slot is the same, so the generation is all that separates the two handles; without a new
  // one, old would read as the new object.
  EXPECT_NE(reuser->generation(), old.generation());
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_FALSE(old == *reuser);
}

TEST(Handles, DefaultAndResetHandlesAreNull) {
  World world;
  Ref<SceneObject> handle;
  EXPECT_FALSE(handle);
  EXPECT_TRUE(handle.isNull());
  handle = world.createObject("Live");
  EXPECT_TRUE(handle);
  handle.reset();
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace kv
