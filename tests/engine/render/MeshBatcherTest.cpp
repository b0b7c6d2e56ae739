/*
 * Checks how draws queued in a RenderFrame are culled, grouped and ordered into instanced batches.
 * The fixture fills one frame through add(), build() runs the batcher's prepare and build steps on
 * it, and the tests then read the batch lists, the instance matrices and the counters. Batches
 * name their mesh and material by address, so both must stay alive and in place until the
 * assertions are done. The last test sends a similar frame through NullBackend, which counts the
 * work but draws nothing.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/NullBackend.h"

namespace kv::render {
namespace {

class MeshBatcherTest : public testing::Test {
 protected:
  // The camera stands at z = -10 and looks towards positive z, with a view wide enough for the
  // whole 25 by 20 grid of the first test.
  void SetUp() override {
    camera_.position = {0, 0, -10};
    camera_.orthographicSize = 20.0f;
    for (int i = 0; i < 10; ++i) {
      // Each mesh sits on the heap, so its address stays the same when the vector grows. The frame
      // and the batches compare and keep these addresses.
      meshes_.push_back(std::make_unique<Mesh>(
          primitives::box(glm::vec3(0.5f + 0.1f * static_cast<float>(i))), "m"));
    }
    for (Material& m : materials_) m.colour = {1, 1, 1, 1};
  }

  void add(size_t mesh, const Material& material, const glm::vec3& position, uint32_t layer = 0) {
    const Material* list[] = {&material};
    frame_.addMesh(*meshes_[mesh], list, glm::translate(glm::mat4(1.0f), position), layer);
  }

  // The counters are cleared first so that they describe this build alone. prepare must see the
  // same frame before build does.
  void build() {
    stats_ = {};
    batcher_.prepare(frame_);
    batcher_.build(frame_, camera_, Frustum::ofCamera(camera_, 16.0f / 9.0f), stats_);
  }

  CameraView camera_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  Material materials_[5];
  RenderFrame frame_;
  MeshBatcher batcher_;
  RenderStats stats_;
};

TEST_F(MeshBatcherTest, GroupsEveryMeshAndMaterialPairIntoOneBatch) {
  // 500 objects interleaved so that no two neighbours share a mesh and material.
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 position{static_cast<float>(i % 25) - 12.0f, static_cast<float>(i / 25) - 10.0f,
                             0};
    // The pair repeats every 50 objects: 137 and 187 both get mesh 7 and material 3. That makes 10
    // x 5 = 50 pairs with 10 instances each.
    add(static_cast<size_t>(i % 10), materials_[(i / 10) % 5], position);
  }
  build();
  ASSERT_EQ(batcher_.opaque().size(), 50u);
  EXPECT_EQ(stats_.instances, 500u);
  std::set<std::pair<const Mesh*, const Material*>> pairs;
  std::set<std::pair<float, float>> positions;
  for (const MeshBatch& batch : batcher_.opaque()) {
    // insert reports false for a pair already seen, which would mean that two batches share it.
    EXPECT_TRUE(pairs.insert({batch.mesh, batch.material}).second) << "pair split across batches";
    EXPECT_EQ(batch.instanceCount, 10u);
    // Every instance in the batch is an object that was added with this mesh and material.
    for (uint32_t k = 0; k < batch.instanceCount; ++k) {
      const glm::vec3 p(batcher_.instanceMatrices()[batch.firstInstance + k][3]);
      // Undoes the grid formula to find which object this was: (0, -5) gives column 12 and row 5,
      // so i = 12 + 25 * 5 = 137.
      const int i = static_cast<int>(p.x + 12.0f) + 25 * static_cast<int>(p.y + 10.0f);
      EXPECT_EQ(meshes_[static_cast<size_t>(i % 10)].get(), batch.mesh);
      EXPECT_EQ(&materials_[(i / 10) % 5], batch.material);
      positions.insert({p.x, p.y});
    }
  }
  // With 50 batches of 10, 500 different positions prove that no object was lost or drawn twice.
  EXPECT_EQ(positions.size(), 500u);
}

TEST_F(MeshBatcherTest, CullsByFrustumAndLayerBeforeBatching) {
  add(0, materials_[0], {0, 0, 0});
  add(0, materials_[0], {500, 0, 0});  // far outside the view
  add(0, materials_[0], {1, 0, 0}, 3);
  camera_.cullingMask = ~(1u << 3);
  build();
  ASSERT_EQ(batcher_.opaque().size(), 1u);
  EXPECT_EQ(batcher_.opaque()[0].instanceCount, 1u);
  // The object on the masked layer appears in neither counter: one draw is culled by the frustum
  // and one is kept.
  EXPECT_EQ(stats_.culledItems, 1u);
  EXPECT_EQ(stats_.meshItems, 1u);
}

TEST_F(MeshBatcherTest, AlphaBatchesRunFarToNearAndMergeOnlyNeighbours) {
  Material glass;
  glass.blend = BlendMode::Alpha;
  Material smoke = glass;
  add(0, glass, {0, 0, 5});
  add(0, smoke, {0, 0, 3});
  add(0, glass, {0, 0, 1});
  add(0, glass, {0, 0, 0});
  build();
  const std::vector<MeshBatch>& alpha = batcher_.alpha();
  // From far to near the draws are glass (z 5), smoke (3), glass (1) and glass (0). Only the last
  // two are neighbours; joining the first glass to them would blend it on the wrong side of the
  // smoke.
  ASSERT_EQ(alpha.size(), 3u);
  EXPECT_EQ(alpha[0].material, &glass);
  EXPECT_EQ(alpha[1].material, &smoke);
  EXPECT_EQ(alpha[2].material, &glass);
  EXPECT_EQ(alpha[2].instanceCount, 2u);
  // The order also holds inside a merged batch: the instance at z = 1 comes before the one at z =
  // 0.
  EXPECT_FLOAT_EQ(batcher_.instanceMatrices()[alpha[2].firstInstance][3].z, 1.0f);
  EXPECT_TRUE(batcher_.opaque().empty());
}

TEST_F(MeshBatcherTest, MirroredInstancesAreBatchedApart) {
  add(0, materials_[0], {0, 0, 0});
  const Material* list[] = {&materials_[0]};
  // A negative scale on one axis reverses the winding of the triangles on screen, so this instance
  // cannot share a draw, with its single front-face setting, with the two plain ones. Those still
  // merge, although this one was added between them.
  frame_.addMesh(*meshes_[0], list, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  add(0, materials_[0], {2, 0, 0});
  build();
  ASSERT_EQ(batcher_.opaque().size(), 2u);
  EXPECT_FALSE(batcher_.opaque()[0].mirrored);
  EXPECT_EQ(batcher_.opaque()[0].instanceCount, 2u);
  EXPECT_TRUE(batcher_.opaque()[1].mirrored);
}

TEST_F(MeshBatcherTest, SubmeshesWithoutAMaterialAreSkipped) {
  MeshData twoParts = primitives::box({1, 1, 1});
  // Splits the box's 36 indices into two ranges of 18, six triangles each.
  twoParts.submeshes = {{0, 18}, {18, 18}};
  const Mesh mesh(twoParts, "two parts");
  const Material* onlySecond[] = {nullptr, &materials_[1]};
  frame_.addMesh(mesh, onlySecond, glm::mat4(1.0f));
  const Material* onlyFirst[] = {&materials_[0]};  // fewer materials than submeshes
  frame_.addMesh(mesh, onlyFirst, glm::mat4(1.0f));
  build();
  ASSERT_EQ(batcher_.opaque().size(), 2u);
  for (const MeshBatch& batch : batcher_.opaque()) {
    EXPECT_EQ(batch.material, batch.submesh == 0 ? &materials_[0] : &materials_[1]);
  }
  // Each of the two draws shows one submesh, so 6 + 6 triangles are counted, not 24.
  EXPECT_EQ(stats_.triangles, 12u);
}

TEST(NullBackendTest, CountsWhatARealRendererWouldDrawWithoutDrawing) {
  NullBackend backend(640, 360);
  const Mesh mesh(primitives::sphere(1.0f), "ball");
  Material material;
  const Material* list[] = {&material};
  RenderFrame frame;
  CameraView camera;
  camera.position = {0, 0, -10};
  frame.addCamera(camera);
  frame.addMesh(mesh, list, glm::mat4(1.0f));
  frame.addMesh(mesh, list, glm::translate(glm::mat4(1.0f), {100, 0, 0}));
  backend.submit(frame);
  EXPECT_EQ(backend.stats().drawCalls, 0u);
  // The ball at the origin is kept and forms the one batch; the one at x = 100 is outside the
  // view.
  EXPECT_EQ(backend.stats().meshItems, 1u);
  EXPECT_EQ(backend.stats().culledItems, 1u);
  EXPECT_EQ(backend.stats().meshBatches, 1u);
  Image image;
  EXPECT_FALSE(backend.capture(image));
  EXPECT_EQ(backend.drawableSize(), glm::ivec2(640, 360));
}

}  // namespace
}  // namespace kv::render
