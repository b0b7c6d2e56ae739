#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {
namespace {

// A missile-like template: three materials and a particle trail that fades through three
// colours. Its lists live on the frame pool, whose blocks pass from destroyed copies to new ones.
constexpr const char* kMissile = R"({"name": "Missile", "components": [
  {"type": "MeshRenderer", "materials": [{"color": "#ff0000"}, {"color": "#00ff00"},
                                         {"color": "#0000ff"}]},
  {"type": "ParticleSystem", "maxParticles": 20,
   "colorOverLifetime": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 0]]}]})";

std::vector<Color> colours(const MeshRenderer& renderer) {
  std::vector<Color> out;
  for (const render::Material& material : renderer.materials()) out.push_back(material.colour);
  return out;
}

std::vector<Color> gradient(const ParticleSystem& particles) {
  return {particles.colorOverLifetime.begin(), particles.colorOverLifetime.end()};
}

TEST(RendererCopies, EachCopyHasItsOwnListsWithTheTemplatesValues) {
  ScratchEngine scratch;
  SceneObject* first = scratch.instantiate("Missile", kMissile);
  ASSERT_NE(first, nullptr);
  const SceneObject* original = scratch.engine().resources().loadTemplate("Missile");
  const std::vector<Color> expected = colours(*original->getComponent<MeshRenderer>());
  const std::vector<Color> fade = gradient(*original->getComponent<ParticleSystem>());
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(fade.size(), 3u);

  // What one copy changes stays with it.
  first->getComponent<MeshRenderer>()->setColor(1, colors::white);
  first->getComponent<ParticleSystem>()->colorOverLifetime[0] = colors::white;
  SceneObject* second = scratch.world().instantiate(*original);
  EXPECT_EQ(colours(*second->getComponent<MeshRenderer>()), expected);
  EXPECT_EQ(gradient(*second->getComponent<ParticleSystem>()), fade);
  EXPECT_EQ(colours(*original->getComponent<MeshRenderer>()), expected);

  // A copy made after another was destroyed (reusing its memory) starts from the template too.
  scratch.world().destroy(first);
  scratch.steps(1);
  SceneObject* third = scratch.world().instantiate(*original);
  EXPECT_EQ(colours(*third->getComponent<MeshRenderer>()), expected);
  EXPECT_EQ(gradient(*third->getComponent<ParticleSystem>()), fade);
  third->getComponent<MeshRenderer>()->setColor(0, colors::black);
  EXPECT_EQ(colours(*second->getComponent<MeshRenderer>()), expected);
}

}  // namespace
}  // namespace kv::test
