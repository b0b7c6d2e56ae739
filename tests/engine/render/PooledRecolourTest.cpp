#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/FrameContributor.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace kv {
namespace {

// After the renderers have drawn, checks that every mesh of the frame is drawn with the
// colour its renderer holds; the renderers are told apart by where they stand.
class ColourAudit : public FrameContributor {
 public:
  std::vector<Renderer*> renderers;
  int mismatches = 0;
  int drawn = 0;
  std::string first;

  void contributeToFrame(render::RenderFrame& frame, glm::ivec2) override {
    for (const render::DrawItem& item : frame.draws) {
      const render::Material* drawnWith = frame.materials[item.firstMaterial];
      for (Renderer* renderer : renderers) {
        if (Vec3(item.model[3]) != renderer->transform().position()) continue;
        ++drawn;
        if (drawnWith->colour != glm::vec4(renderer->color(0))) {
          if (mismatches++ == 0) first = renderer->object().name().str();
        }
      }
    }
  }
};

// Copies of one additive box taken from a pool and given back, recoloured before or after they
// come out, moved out of view and back, as the game's pooled effects are.
class PooledRecolourTest : public testing::Test {
 protected:
  void start(EngineOptions options) {
    engine_ = std::make_unique<Engine>(options);
    test::makeCamera(engine_->world())->backgroundColor = {0, 0, 0, 1};
    SceneObject* original = test::makeBox(engine_->world(), {0, 0, 0}, "Streak");
    render::Material& look = original->getComponent<Renderer>()->material();
    look.blend = render::BlendMode::Additive;
    look.lit = false;
    look.colour = kColours[0];
    original->setActive(false);
    for (int i = 0; i < 12; ++i) {
      SceneObject* copy = engine_->world().instantiate(*original, home(i), kIdentityRotation);
      copy->setName("Streak" + std::to_string(i));
      pool_.push_back(copy);
    }
  }

  // Each copy's own place in view: two rows of six.
  static Vec3 home(int i) {
    return {static_cast<float>(i % 6) * 2.0f - 5.0f, i < 6 ? 2.0f : -2.0f, 0};
  }

  // One pool operation on a copy picked at random, then a frame.
  void playOneFrame() {
    const std::size_t picked = draws_() % pool_.size();
    SceneObject* copy = pool_[picked];
    auto* renderer = copy->getComponent<Renderer>();
    const Color colour = kColours[draws_() % 3];
    switch (draws_() % 5) {
      case 0:  // recoloured, then taken out of the pool
        renderer->setColor(0, colour);
        copy->setActive(true);
        break;
      case 1:  // taken out, then recoloured
        copy->setActive(true);
        renderer->setColor(0, colour);
        break;
      case 2:  // given back
        copy->setActive(false);
        break;
      case 3: {  // out of view and back: its material stays held while no camera sees it
        const Vec3 at = home(static_cast<int>(picked));
        copy->transform().setPosition(copy->transform().position() == at ? at + Vec3(100, 0, 0)
                                                                         : at);
        break;
      }
      default:
        renderer->setColor(0, colour);
        break;
    }
    engine_->step();
  }

  static constexpr Color kColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  std::unique_ptr<Engine> engine_;
  std::vector<SceneObject*> pool_;
  std::minstd_rand draws_{7};
};

TEST_F(PooledRecolourTest, EveryCopyIsHandedToTheFrameInTheColourItHolds) {
  start(test::headlessOptions());
  ColourAudit audit;
  for (SceneObject* copy : pool_) audit.renderers.push_back(copy->getComponent<Renderer>());
  engine_->render().addContributor(audit);
  for (int frame = 0; frame < 600; ++frame) playOneFrame();
  engine_->render().removeContributor(audit);
  EXPECT_GT(audit.drawn, 1000);
  EXPECT_EQ(audit.mismatches, 0) << "first drawn in a colour it does not hold: " << audit.first;
}

// The same on the GL backend, pixel for pixel: each copy in view shows its colour over black.
TEST_F(PooledRecolourTest, EveryCopyInViewShowsTheColourItHolds) {
  EngineOptions options = test::headlessOptions();
  options.video = VideoOutput::Offscreen;
  options.videoWidth = 320;
  options.videoHeight = 240;
  start(options);
  if (!dynamic_cast<render::GlBackend*>(&engine_->render().backend())) {
    GTEST_SKIP() << "SDL's offscreen video driver could not create an OpenGL 3.3 context here";
  }
  int checked = 0;
  for (int frame = 0; frame < 200; ++frame) {
    playOneFrame();
    if (frame % 10 != 9) continue;
    render::Image image;
    ASSERT_TRUE(engine_->render().backend().capture(image));
    for (std::size_t i = 0; i < pool_.size(); ++i) {
      const SceneObject* copy = pool_[i];
      if (!copy->activeSelf() || copy->transform().position() != home(static_cast<int>(i)))
        continue;
      const Vec3 screen = Camera::main()->worldToScreenPoint(copy->transform().position());
      const uint8_t* p = image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
      const glm::ivec3 expected(glm::vec3(copy->getComponent<Renderer>()->color(0)) * 255.0f);
      EXPECT_EQ(glm::ivec3(p[0], p[1], p[2]), expected)
          << copy->name().str() << ", frame " << frame;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace kv
