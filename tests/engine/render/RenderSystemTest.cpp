/*
 * Checks what reaches the renderer in a frame, through its counters instead of its pixels. Each
 * test sets up objects in a headless Engine, calls step() and reads the batch, instance and UI
 * counts of that frame. Changes to colours, bones or contributors are therefore followed by
 * another step() before the counts are read. Covered are batching of equal materials, errors for
 * bad material indices, the hook for extra items and meshes whose parts follow bones.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

class RenderSystemTest : public testing::Test {
 protected:
  // The camera is made here, so the tests need to add just the objects they draw.
  RenderSystemTest() : engine_(test::headlessOptions()) { test::makeCamera(engine_.world()); }

  const render::RenderStats& stats() { return engine_.render().stats(); }

  Engine engine_;
};

// Renderers with equal materials share one entry of the material table, and with it a batch, while
// each keeps a value of its own. The counts follow a box as it leaves the shared entry, fades and
// returns to it.
TEST_F(RenderSystemTest, EqualMaterialsOfDifferentRenderersBatchYetStayTheirOwn) {
  std::vector<Renderer*> boxes;
  for (int i = 0; i < 10; ++i) {
    boxes.push_back(test::makeBox(engine_.world(), {static_cast<float>(i) - 5.0f, 0, 0})
                        ->getComponent<Renderer>());
  }
  engine_.step();
  EXPECT_EQ(stats().meshBatches, 1u);
  EXPECT_EQ(stats().instances, 10u);
  EXPECT_EQ(engine_.render().materialTable().liveCount(), 1u);

  boxes[3]->setColor(0, {1, 0, 0, 1});
  engine_.step();
  // Nine white boxes in one batch and the red one in another.
  EXPECT_EQ(stats().meshBatches, 2u);
  EXPECT_EQ(boxes[4]->color(0), colors::white) << "the others keep their colour";
  EXPECT_EQ(boxes[3]->color(0), Color(1, 0, 0, 1));

  // A colour faded every frame reuses its own shared instance instead of piling up new ones.
  for (int frame = 0; frame < 20; ++frame) {
    // Writes to the renderer's own material without a setter, so the change has to be noticed by
    // step(). Twenty different greens, 0 to 0.95, must leave two live entries, white and the
    // fading one, and not 21.
    boxes[3]->material().colour.g = static_cast<float>(frame) / 20.0f;
    engine_.step();
  }
  EXPECT_EQ(engine_.render().materialTable().liveCount(), 2u);

  boxes[3]->setColor(0, colors::white);
  engine_.step();
  EXPECT_EQ(stats().meshBatches, 1u) << "equal again, batched again";
  EXPECT_EQ(engine_.render().materialTable().liveCount(), 1u);

  // Disabled renderers give up their hold on the shared entry, so the table empties although the
  // boxes still exist.
  for (Renderer* box : boxes) box->setEnabled(false);
  engine_.step();
  EXPECT_EQ(engine_.render().materialTable().liveCount(), 0u);
  EXPECT_EQ(stats().instances, 0u);
}

TEST_F(RenderSystemTest, ABadMaterialIndexIsLoggedAndChangesNothing) {
  Renderer* box = test::makeBox(engine_.world(), {0, 0, 0}, "Crate")->getComponent<Renderer>();
  test::LogCapture log;
  // The box has one material, so 0 is the one valid index. The calls try one above the range, one
  // below it and a read, which falls back to white.
  box->setColor(2, {1, 0, 0, 1});
  box->setTextureOffset(-1, "_MainTex", {0.5f, 0});
  EXPECT_EQ(box->color(5), colors::white);
  ASSERT_EQ(box->materials().size(), 1u);
  EXPECT_EQ(box->materials()[0].colour, colors::white);
  EXPECT_EQ(box->materials()[0].textureOffset, Vec2(0));
  const std::vector<std::string> errors = log.errors();
  // Two setters and the read of color(5) make three errors.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "setColor: Crate has no material 2 (it has 1)");
  EXPECT_EQ(errors[1], "setTextureOffset: Crate has no material -1 (it has 1)");
}

// Interface layers add their items to the frame through this hook.
class CountingContributor : public FrameContributor {
 public:
  // Adds one rectangle per call, so the frame's uiItems shows how often the hook ran for that
  // frame.
  void contributeToFrame(render::RenderFrame& frame, glm::ivec2 screenSize) override {
    ++calls;
    size = screenSize;
    render::UiItem rect;
    rect.rect = {0, 0, 10, 10};
    frame.addUiRect(rect);
  }
  int calls = 0;
  glm::ivec2 size{0};
};

TEST_F(RenderSystemTest, ContributorsAddToEveryFrameBeforeItIsSubmitted) {
  CountingContributor interface;
  engine_.render().addContributor(interface);
  // Registered a second time on purpose: two steps must still give two calls, not four.
  engine_.render().addContributor(interface);
  engine_.step();
  engine_.step();
  EXPECT_EQ(interface.calls, 2) << "added once, however often it asks";
  EXPECT_EQ(interface.size, glm::ivec2(1280, 720));
  EXPECT_EQ(stats().uiItems, 1u);
  // The contributor is a local object and is destroyed before engine_, so it has to be removed
  // before the test ends.
  engine_.render().removeContributor(interface);
  engine_.step();
  EXPECT_EQ(interface.calls, 2);
  EXPECT_EQ(stats().uiItems, 0u);
}

// One merged mesh holds two parts, and each part is placed by its own bone. Bounds, copies and the
// destruction of a bone must all work part by part.
TEST_F(RenderSystemTest, MergedPartsFollowTheirOwnBones) {
  render::MeshBuilder builder;
  builder.append(render::primitives::box({1, 1, 1}), Mat4(1.0f), 0);
  builder.append(render::primitives::sphere(0.5f), Mat4(1.0f), 1);
  auto merged = std::make_shared<const render::Mesh>(builder.build());

  World& world = engine_.world();
  SceneObject* ship = world.createObject("Ship");
  SceneObject* hull = world.createObject("Hull");
  SceneObject* turret = world.createObject("Turret");
  hull->transform().setParent(&ship->transform());
  turret->transform().setParent(&ship->transform());
  hull->transform().setLocalPosition({-2, 0, 0});
  turret->transform().setLocalPosition({2, 0, 0});
  auto* skinned = ship->addComponent<SkinnedMeshRenderer>();
  // The order matters: entry 0 moves the part appended with index 0, the box, and entry 1 the
  // sphere.
  Transform* bones[] = {&hull->transform(), &turret->transform()};
  skinned->setParts(merged, bones);

  Bounds bounds = skinned->bounds();
  // The hull stands at x = -2 and its box is 1 wide, giving -2.5; the turret at 2 with a radius of
  // 0.5 gives 2.5.
  EXPECT_NEAR(bounds.min().x, -2.5f, 1e-4f);
  EXPECT_NEAR(bounds.max().x, 2.5f, 1e-4f);
  engine_.step();
  EXPECT_EQ(stats().instances, 1u) << "both parts have the one material: one mesh is drawn";
  EXPECT_EQ(stats().meshBatches, 1u);

  turret->transform().setLocalPosition({2, 3, 0});
  bounds = skinned->bounds();
  // The turret is now at y = 3 and the sphere adds 0.5. The hull's side must stay at -2.5.
  EXPECT_NEAR(bounds.max().y, 3.5f, 1e-4f) << "a part moves with its bone alone";
  EXPECT_NEAR(bounds.min().x, -2.5f, 1e-4f);

  SceneObject* copy = world.instantiate(*ship);
  const auto* copied = copy->getComponent<SkinnedMeshRenderer>();
  ASSERT_NE(copied, nullptr);
  const auto& copiedBones = copied->bones();
  ASSERT_EQ(copiedBones.size(), 2u);
  // If the copy kept the original's bones, its turret would move with the first ship and be lost
  // along with it.
  EXPECT_EQ(copiedBones[1].get(), &copy->transform().find("Turret")->object())
      << "a copy's parts follow the copy's bones";

  // Counted before the turret is destroyed, as the measure for both ships afterwards.
  const std::size_t bothParts = skinned->bakedMesh()->vertexCount();
  world.destroy(turret);
  engine_.step();
  engine_.step();
  EXPECT_EQ(stats().instances, 2u) << "the original and its copy";
  EXPECT_LT(skinned->bakedMesh()->vertexCount(), bothParts)
      << "the original's turret part is gone with its bone";
  EXPECT_EQ(copied->bakedMesh()->vertexCount(), bothParts) << "the copy keeps its turret";
}

// A bake is the merged mesh with its parts put in place relative to their owner. Owners whose
// parts stand alike can share one, which lets them be drawn as instances; a part that moves by
// itself ends the sharing for its owner alone.
TEST_F(RenderSystemTest, StandingCompositesShareOneBakeAndAMovingPartBakesItsOwn) {
  render::MeshBuilder builder;
  builder.append(render::primitives::box({1, 1, 1}), Mat4(1.0f), 0);
  builder.append(render::primitives::sphere(0.5f), Mat4(1.0f), 1);
  builder.append(render::primitives::box({0.5f, 0.5f, 0.5f}), Mat4(1.0f), 2);
  auto merged = std::make_shared<const render::Mesh>(builder.build());
  World& world = engine_.world();
  std::vector<SkinnedMeshRenderer*> walls;
  std::vector<Transform*> lamps;
  for (int i = 0; i < 4; ++i) {
    SceneObject* wall = world.createObject("Wall");
    wall->transform().setPosition({static_cast<float>(i) * 2.0f - 3.0f, 0, 0});
    SceneObject* base = world.createObject("Base");
    SceneObject* lamp = world.createObject("Lamp");
    base->transform().setParent(&wall->transform(), false);
    lamp->transform().setParent(&wall->transform(), false);
    lamp->transform().setLocalPosition({0, 1, 0});
    auto* skinned = wall->addComponent<SkinnedMeshRenderer>();
    // Parts 0 and 2 share the first material, part 1 has the second.
    skinned->setMaterials(render::MaterialList{render::Material{}, render::Material{}});
    // The two materials have to differ, as equal ones would be drawn as one and the counts below
    // would not hold.
    skinned->materials()[1].colour = {1, 0, 0, 1};
    Transform* bones[] = {&base->transform(), &lamp->transform(), &base->transform()};
    // For each part, the index of its material. Parts 0 and 2 also have the same bone, so the two
    // boxes of a wall move together.
    const std::uint32_t looks[] = {0, 1, 0};
    skinned->setParts(merged, bones, looks);
    walls.push_back(skinned);
    lamps.push_back(&lamp->transform());
  }
  engine_.step();
  EXPECT_EQ(stats().meshBatches, 2u) << "four walls, two materials";
  // Four walls with two materials each give 8 instances, and the shared bake puts them into 2
  // batches.
  EXPECT_EQ(stats().instances, 8u);
  for (const SkinnedMeshRenderer* wall : walls) {
    EXPECT_EQ(wall->bakedMesh(), walls[0]->bakedMesh()) << "walls standing alike share a bake";
  }

  // Base and lamp are children of the wall and move along, so their places relative to it stay the
  // same.
  walls[1]->object().transform().setPosition({0, 0, 2});
  engine_.step();
  EXPECT_EQ(walls[1]->bakedMesh(), walls[0]->bakedMesh()) << "moving as a whole bakes nothing";

  lamps[2]->setLocalPosition({0, 2, 0});
  engine_.step();
  EXPECT_NE(walls[2]->bakedMesh(), walls[0]->bakedMesh()) << "its lamp moved: a bake of its own";
  // The lamp's bone is at y = 2 and its sphere has a radius of 0.5.
  EXPECT_NEAR(walls[2]->bounds().max().y, 2.5f, 1e-4f);
  // Two bakes, one shared by three walls and one for walls[2], times two materials make 4 batches.
  EXPECT_EQ(stats().meshBatches, 4u);
}

}  // namespace
}  // namespace kv
