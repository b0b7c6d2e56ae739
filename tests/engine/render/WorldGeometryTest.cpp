#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/render/ViewMath.h"
#include "engine/render/WorldGeometry.h"

namespace kv::render {
namespace {

TEST(WorldGeometryTest, ParticlesAndLinesFaceTheCameraWhereverItLooks) {
  const std::unique_ptr<Font> font = Font::load();
  if (!font) GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  WorldGeometry world(*font);
  Material material;
  const Particle particles[] = {{{1, 2, 3}, 2.0f, {1, 1, 1, 1}, 30.0f}};
  const glm::vec3 path[] = {{0, 0, 0}, {4, 0, 0}};
  for (const glm::vec3 euler : {glm::vec3(0), glm::vec3(40, 0, 0), glm::vec3(20, 70, 10)}) {
    SCOPED_TRACE(testing::Message() << euler.x << "," << euler.y << "," << euler.z);
    CameraView camera;
    camera.rotation = view::fromEulerDegrees(euler);
    const glm::vec3 forward = view::forward(camera.rotation);
    RenderFrame frame;
    frame.addParticles(material, particles);
    frame.addLine(path, 0.5f, {1, 1, 1, 1});
    RenderStats stats;
    DynamicGeometry out;
    world.build(frame, camera, stats, out);
    ASSERT_EQ(out.vertices().size(), 8u);  // line first, then the particle
    const auto& v = out.vertices();
    for (int k = 0; k < 4; ++k) {
      // Billboard corners lie in the plane through the particle facing the camera, at the
      // distance of half the diagonal.
      const glm::vec3 offset = v[4 + static_cast<size_t>(k)].position - particles[0].position;
      EXPECT_NEAR(glm::dot(offset, forward), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::length(offset), std::sqrt(2.0f), 1e-5f);
    }
    // The ribbon is as wide as asked, across the line and across the view direction.
    const glm::vec3 across = v[3].position - v[0].position;
    EXPECT_NEAR(glm::length(across), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::dot(across, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(across.x, 0.0f, 1e-5f);
    EXPECT_EQ(stats.particles, 1u);
  }
}

}  // namespace
}  // namespace kv::render
