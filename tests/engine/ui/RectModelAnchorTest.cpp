#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectModelAnchor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ScratchEngine.h"

namespace kv {
namespace {

// On the headless 1280x720 screen a canvas unit is a pixel; the orthographic camera sees 10
// units from top to bottom, so a pixel is 10/720 of a unit.
TEST(RectModelAnchorTest, StandsTheModelOnItsElementAndScalesItToTheElement) {
  test::ScratchEngine scratch;
  World& world = scratch.world();
  SceneObject* eye = world.createObject("IconCamera");
  eye->transform().setPosition({0.0f, 0.0f, -10.0f});
  auto* camera = eye->addComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;

  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* button = world.createObject("Button");
  button->transform().setParent(&canvas->transform(), false);
  auto* rect = button->addComponent<RectTransform>();
  rect->anchoredPosition = {100.0f, 50.0f};
  rect->sizeDelta = {200.0f, 100.0f};
  SceneObject* model = world.createObject("Model");
  model->transform().setParent(&button->transform(), false);
  auto* anchor = model->addComponent<RectModelAnchor>();
  anchor->camera = Ref<SceneObject>(eye);
  anchor->distance = 10.0f;
  anchor->size = 0.5f;
  anchor->offset = {0.25f, 0.0f};

  // What a drawn frame tells the layout; a headless engine draws nothing.
  UiSystem::current().setScreenSize({1280.0f, 720.0f});
  scratch.steps(1);
  constexpr float kUnitsPerPixel = 10.0f / 720.0f;
  // The centre (740, 410) moved a quarter of the 200-pixel width to the right.
  const Vec3 at = model->transform().position();
  EXPECT_NEAR(at.x, 150.0f * kUnitsPerPixel, 1e-3f);
  EXPECT_NEAR(at.y, 50.0f * kUnitsPerPixel, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
  EXPECT_NEAR(model->transform().localScale().x, 0.5f * 100.0f * kUnitsPerPixel, 1e-3f);

  rect->sizeDelta = {200.0f, 300.0f};
  scratch.steps(1);
  EXPECT_NEAR(model->transform().localScale().y, 0.5f * 300.0f * kUnitsPerPixel, 1e-3f)
      << "it follows the element's size";
}

}  // namespace
}  // namespace kv
