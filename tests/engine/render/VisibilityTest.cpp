/*
 * Checks when renderers become visible or invisible to the cameras, and that the matching events
 * reach the behaviours on their objects. Each test sets up a scene in an engine without video
 * output, calls step() to run the visibility pass, and compares the lines the watched objects
 * wrote to a shared journal. Changes to positions, cameras, layers or enabled state therefore show
 * up as events only after another step. Taking the journal empties it, so the next comparison
 * covers just the steps in between.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace kv {
namespace {

using test::VisibilityJournal;
using Lines = std::vector<std::string>;

class VisibilityTest : public testing::Test {
 protected:
  // The journal is static and outlives the fixture, which is built anew for each test, so lines
  // from an earlier test have to be cleared here.
  VisibilityTest() : engine_(test::headlessOptions()) { VisibilityJournal::lines().clear(); }

  SceneObject* watchedBox(const Vec3& position, const std::string& name = "Box") {
    SceneObject* box = test::makeBox(world(), position, name);
    box->addComponent<VisibilityJournal>();
    return box;
  }
  World& world() { return engine_.world(); }
  Lines& journal() { return VisibilityJournal::lines(); }
  Lines takeJournal() {
    Lines taken = journal();
    journal().clear();
    return taken;
  }

  Engine engine_;
};

TEST_F(VisibilityTest, EventsComeOnTransitionsOnlyAsAnObjectLeavesAndReturns) {
  test::makeCamera(world());
  SceneObject* box = watchedBox({0, 0, 0});
  auto* renderer = box->getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->isVisible()) << "a renderer starts out not visible";
  EXPECT_TRUE(journal().empty()) << "and without an event";

  // The second step finds the box still in view and must add no line.
  engine_.step();
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});
  EXPECT_TRUE(renderer->isVisible());

  box->transform().setPosition({20, 0, 0});  // past the right edge at 8.9
  engine_.step();
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box invisible"});
  EXPECT_FALSE(renderer->isVisible());

  // The unit box spans x from 8.7 to 9.7 and the view ends at 5 * 1280 / 720 = 8.9. Its centre is
  // outside, so testing the centre alone would miss it.
  box->transform().setPosition({9.2f, 0, 0});  // half of it still reaches into the view
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});

  box->transform().setPosition({0, 0, -20});  // behind the camera
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box invisible"});
}

TEST_F(VisibilityTest, TheOrthographicSizeDecidesWhatIsInView) {
  Camera* camera = test::makeCamera(world(), 5.0f);
  // Spans x from 11.5 to 12.5: outside the half width of 8.9 at size 5, inside the 14.2 at size 8.
  watchedBox({12, 0, 0});
  engine_.step();
  EXPECT_TRUE(journal().empty());

  camera->orthographicSize = 8.0f;  // half width 14.2
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});

  camera->orthographicSize = 5.0f;
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box invisible"});
}

TEST_F(VisibilityTest, ACameraSeesOnlyTheLayersInItsCullingMask) {
  Camera* stage = test::makeCamera(world(), 5.0f, "Stage");
  stage->cullingMask.bits = ~(1u << 3);
  SceneObject* box = watchedBox({0, 0, 0});
  box->setLayer(3);
  engine_.step();
  EXPECT_TRUE(journal().empty()) << "layer 3 is not drawn by the stage camera";

  Camera* overlay = test::makeCamera(world(), 5.0f, "Overlay");
  // The complement of the stage camera's mask. Both cameras look at the box from the same place,
  // so the layer alone decides which of them sees it.
  overlay->cullingMask.bits = 1u << 3;
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});

  overlay->setEnabled(false);
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box invisible"}) << "only enabled cameras count";
}

TEST_F(VisibilityTest, GoingDormantWhileVisibleIsBecomingInvisible) {
  test::makeCamera(world());
  SceneObject* box = watchedBox({0, 0, 0});
  auto* renderer = box->getComponent<MeshRenderer>();
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});

  renderer->setEnabled(false);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_TRUE(journal().empty()) << "the event waits for the visibility pass";
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box invisible"});

  // The renderer was reported invisible while disabled, so this is a new transition with its own
  // event.
  renderer->setEnabled(true);
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"}) << "back, it starts out not visible again";

  // A deactivated object's behaviours are dormant too and hear nothing; back, it is seen anew.
  box->setActive(false);
  engine_.step();
  EXPECT_TRUE(journal().empty());
  box->setActive(true);
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});
}

// What the game does with it: objects that leave the screen remove themselves.
class DestroyWhenOffScreen : public Behaviour {
  KV_BEHAVIOUR(DestroyWhenOffScreen)
  void onBecameInvisible() override { world().destroy(&object()); }
};

// And objects that spawn a follower when they show up, from inside the event.
class SpawnWhenSeen : public Behaviour {
  KV_BEHAVIOUR(SpawnWhenSeen)
  void onBecameVisible() override {
    // One unit to the right of the spawner at x = -3, so the follower at x = -2 is in view as soon
    // as a pass considers it.
    test::makeBox(world(), transform().position() + Vec3(1, 0, 0), "Follower")
        ->addComponent<VisibilityJournal>();
  }
};

TEST_F(VisibilityTest, HooksMayDestroyAndCreateRenderersDuringTheEvents) {
  test::makeCamera(world());
  std::vector<SceneObject*> leaving;
  for (int i = 0; i < 5; ++i) {
    SceneObject* box = watchedBox({static_cast<float>(i), 0, 0}, "Leaving");
    box->addComponent<DestroyWhenOffScreen>();
    leaving.push_back(box);
  }
  watchedBox({-3, 0, 0}, "Spawner")->addComponent<SpawnWhenSeen>();
  engine_.step();
  // Five leaving boxes and the spawner. The follower already exists by now but has no line yet.
  EXPECT_EQ(journal().size(), 6u);
  journal().clear();
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Follower visible"})
      << "a renderer added by a hook joins the next pass";

  // Taken while the object is alive, because the raw pointers in leaving dangle once the step
  // below has destroyed the boxes. The Ref can still be tested then.
  const Ref<SceneObject> first(leaving.front());
  for (SceneObject* box : leaving) box->transform().setPosition({0, 50, 0});
  engine_.step();
  // The journal on each box still gets its event although another behaviour on the same object
  // asks for its destruction.
  EXPECT_EQ(journal().size(), 5u);
  EXPECT_FALSE(first) << "destroyed at the end of the frame";
  // Of the seven renderers, the spawner's and the follower's remain.
  EXPECT_EQ(engine_.render().rendererCount(), 2u);
}

TEST_F(VisibilityTest, NothingIsVisibleWithoutACameraOrWithoutSomethingToDraw) {
  SceneObject* box = watchedBox({0, 0, 0});
  SceneObject* empty = world().createObject("NoMesh");
  auto* meshless = empty->addComponent<MeshRenderer>();
  empty->addComponent<VisibilityJournal>();
  SceneObject* blank = world().createObject("BlankText");
  auto* text = blank->addComponent<TextMesh>();
  blank->addComponent<VisibilityJournal>();
  // No camera exists yet, so even the box with a mesh at the origin stays unseen.
  engine_.step();
  EXPECT_TRUE(journal().empty());

  test::makeCamera(world());
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"Box visible"});
  EXPECT_FALSE(meshless->isVisible());

  text->setText("Sector 01");
  engine_.step();
  EXPECT_EQ(takeJournal(), Lines{"BlankText visible"}) << "text is visible like any renderer";
  auto* renderer = box->getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->isVisible());
}

}  // namespace
}  // namespace kv
