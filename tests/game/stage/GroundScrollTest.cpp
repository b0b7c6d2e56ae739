#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/stage/StageAnimTexture.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

class GroundScrollTest : public test::RunScenario {
 protected:
  // Where texture coordinate `t` (along the flight) of the ground lies in the world now: the
  // ground's top face maps the mesh's u across its length, the material scales and offsets it.
  float worldXOfTexel(float t) {
    const kv::SceneObject& stage = *runtime->stage;
    const kv::render::MeshData& ground = stage.getComponent<kv::MeshFilter>()->mesh()->data();
    const kv::render::Submesh& top = ground.submeshes.at(0);
    // Two corners of the top face that lie apart along x give u as a function of x.
    float topY = -INFINITY;
    for (std::uint32_t i = top.firstIndex; i < top.firstIndex + top.indexCount; ++i) {
      topY = std::max(topY, ground.positions[ground.indices[i]].y);
    }
    int a = -1, b = -1;
    for (std::uint32_t i = top.firstIndex; i < top.firstIndex + top.indexCount; ++i) {
      const int v = static_cast<int>(ground.indices[i]);
      if (ground.positions[static_cast<std::size_t>(v)].y != topY) continue;
      if (a < 0)
        a = v;
      else if (ground.positions[static_cast<std::size_t>(v)].x !=
               ground.positions[static_cast<std::size_t>(a)].x)
        b = v;
    }
    EXPECT_GE(b, 0);
    const kv::Vec3 pa = ground.positions[static_cast<std::size_t>(a)];
    const kv::Vec3 pb = ground.positions[static_cast<std::size_t>(b)];
    const float ua = ground.uvs[static_cast<std::size_t>(a)].x;
    const float ub = ground.uvs[static_cast<std::size_t>(b)].x;
    const kv::render::Material& look = stage.getComponent<kv::Renderer>()->materials()[0];
    const float u = (t - look.textureOffset.x) / look.textureScale.x;
    const float localX = pa.x + (u - ua) * (pb.x - pa.x) / (ub - ua);
    return stage.transform().position().x + localX;
  }

  float screenX(float worldX) {
    return kv::Camera::main()->worldToScreenPoint({worldX, 0.0f, 0.0f}).x;
  }
};

TEST_F(GroundScrollTest, TheGroundMovesWithTheFlightWhileASectionIsInPlace) {
  quietStage();
  seconds(4.0);
  ASSERT_TRUE(runtime->stageInPlace);
  ASSERT_TRUE(runtime->stage->getComponent<StageAnimTexture>()->shouldAnim);

  // A mark on the ground under the middle of the view, and a point of the world beside it.
  const float markX = 2.0f;
  const kv::render::Material& look = runtime->stage->getComponent<kv::Renderer>()->materials()[0];
  const float u0 = 0.5f + (markX - runtime->stage->transform().position().x) / 60.0f;
  const float texel = u0 * look.textureScale.x + look.textureOffset.x;
  ASSERT_NEAR(worldXOfTexel(texel), markX, 1e-3f);
  const float before = screenX(worldXOfTexel(texel));
  const float speed = controller->flightSpeed;
  runFrames(9);
  const float groundMoved = screenX(worldXOfTexel(texel)) - before;
  const float worldMoved = screenX(markX - speed * 0.1f) - screenX(markX);
  EXPECT_LT(worldMoved, 0.0f) << "the world flies towards -x";
  EXPECT_NEAR(groundMoved, worldMoved, std::abs(worldMoved) * 0.05f)
      << "the ground keeps pace with what flies over it";
}

}  // namespace
}  // namespace game
