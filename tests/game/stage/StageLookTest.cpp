/*
 * Checks how two scene components prepare what is drawn: a star field that fades stars and puts
 * strays back, and a merger that turns the parts of a composite object into one skinned mesh.
 * Objects are built from JSON and stepped for a frame or two so that their components set
 * themselves up, and then the tests read the resulting points, renderers and batch counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/stage/MeshMerger.h"
#include "game/stage/StarField.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// A camera over the play area and objects made from JSON.
class StageLookTest : public ShooterFixture {
 protected:
  kv::SceneObject* make(const std::string& json, const kv::Vec3& at = kv::Vec3(0.0f)) {
    return spawn("Look/L" + std::to_string(++made_), json, at);
  }

 private:
  // Incremented before use, so each object gets a name of its own (Look/L1, Look/L2). Two objects
  // made from the same JSON therefore share no name.
  int made_ = 0;
};

TEST_F(StageLookTest, StarsOnTheSurfaceStayAndStarsOutsideComeBackOnIt) {
  kv::SceneObject* field = make(R"({ "name": "Stars", "components": [
    { "type": "StarField", "starsMax": 3, "starDistance": 10, "starClipDistance": 5, "starSize": 2 } ] })");
  auto* stars = field->getComponent<StarField>();
  // The points are there only after a frame has run, so the test can overwrite their positions
  // only from here on.
  frames(1);
  ASSERT_EQ(stars->points.size(), 3u);
  stars->points[0].position = {0.0f, 10.0f, 0.0f};   // on the surface
  stars->points[1].position = {0.0f, 10.01f, 0.0f};  // just outside
  stars->points[2].position = {1.0f, 0.0f, 0.0f};    // near the centre
  // The counter is read right before the direct update call, so a single draw from the game's
  // random sequence during the update would show.
  const std::uint64_t gameDraws = kv::Random::draws();
  stars->updateStars(kv::Vec3(0.0f));
  EXPECT_EQ(kv::Random::draws(), gameDraws) << "a star coming back moves the run's sequence";
  EXPECT_EQ(stars->points[0].position, kv::Vec3(0.0f, 10.0f, 0.0f));
  EXPECT_EQ(stars->points[0].color.a, 1.0f);
  EXPECT_NEAR(glm::length(stars->points[1].position), 10.0f, 1e-3f) << "back on the surface";
  EXPECT_NE(stars->points[1].position, kv::Vec3(0.0f, 10.01f, 0.0f));
  // The star is 1 unit from the centre and the clip distance is 5, so the factor is (1/5) squared,
  // or 0.04. It scales the size too: 2 * 0.04 = 0.08.
  EXPECT_FLOAT_EQ(stars->points[2].color.a, 1.0f / 25.0f) << "faint near the centre";
  EXPECT_FLOAT_EQ(stars->points[2].size, 2.0f / 25.0f);
}

TEST_F(StageLookTest, MergedPartsDrawAsOneMeshPerMaterialAndKeepMoving) {
  // Three mesh parts use three material slots, but the grey of the base and the grey of the barrel
  // are equal, which leaves two distinct materials.
  const std::string composite = R"({ "name": "Turret", "components": [ { "type": "MeshMerger" } ],
    "children": [
      { "name": "Base", "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" }, { "shape": "sphere", "material": 1 } ] } },
        { "type": "MeshRenderer", "materials": [ { "color": "#808080" }, { "color": "#ff0000" } ] } ] },
      { "name": "Barrel", "position": [1, 0, 0], "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "cylinder" } ] } },
        { "type": "MeshRenderer", "materials": [ { "color": "#808080" } ] } ] } ] })";
  kv::SceneObject* first = make(composite);
  kv::SceneObject* second = make(composite, {3.0f, 0.0f, 0.0f});
  frames(2);
  for (kv::SceneObject* turret : {first, second}) {
    for (const char* part : {"Base", "Barrel"}) {
      // The parts' own renderers must be off, or each part would be drawn a second time on top of
      // the merged mesh.
      EXPECT_FALSE(
          turret->transform().find(part)->object().getComponent<kv::MeshRenderer>()->enabled());
    }
  }
  auto* merged = first->getComponent<kv::SkinnedMeshRenderer>();
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->materials().size(), 2u) << "the two greys are one material";
  EXPECT_EQ(merged->bakedMesh(), second->getComponent<kv::SkinnedMeshRenderer>()->bakedMesh())
      << "copies of one composite draw the same mesh";
  const kv::render::RenderStats& stats = scratch.engine().render().stats();
  // Two turrets with two materials would make four batches if drawn one by one; sharing the baked
  // mesh lets the copies go together.
  EXPECT_EQ(stats.meshBatches, 2u) << "two turrets, two materials";

  // The part stays in the hierarchy after merging, and its transform still drives its share of the
  // mesh. Raising it to y = 3 must therefore raise the bounds.
  first->transform().find("Barrel")->setLocalPosition({0.0f, 3.0f, 0.0f});
  frames(1);
  EXPECT_GT(merged->bounds().max().y, 2.5f) << "the barrel moved with its own transform";
}

}  // namespace
}  // namespace game::test
