#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace kv;

// The run's head-up display: a score and a coin counter rewritten every frame, a boost
// gauge, a pause button and a row of 24 mission icons with labels, while a finger steers.
// One iteration is one frame of routing and emitting.
void BM_InterfaceFrame(benchmark::State& state) {
  UiSystem ui;
  World world;
  InputState input({1920, 1080});
  ui.setInput(&input);

  SceneObject* canvas = world.createObject("GameCanvas");
  canvas->addComponent<Canvas>();
  auto element = [&](SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
    SceneObject* object = world.createObject(name);
    object->transform().setParent(&parent.transform(), false);
    auto* rect = object->addComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
  };
  Text* score = element(*canvas, "Score", {0, 320}, {400, 50})->addComponent<Text>();
  Text* coins = element(*canvas, "Coins", {500, 320}, {200, 50})->addComponent<Text>();
  Image* gauge = element(*canvas, "Boost", {-500, 320}, {200, 30})->addComponent<Image>();
  gauge->type = ImageType::Filled;
  SceneObject* pause = element(*canvas, "Pause", {600, -320}, {80, 80});
  pause->addComponent<Image>();
  pause->addComponent<Button>();
  for (int i = 0; i < 24; ++i) {
    SceneObject* icon =
        element(*canvas, "Icon", {-600.0f + 50.0f * static_cast<float>(i), -300}, {40, 40});
    icon->addComponent<Image>()->raycastTarget = false;
    element(*icon, "Label", {0, -30}, {40, 20})->addComponent<Text>()->setText("x1");
  }
  const ContactId finger{ContactSource::Script, 1};
  input.pressContact(finger, {400, 500});

  render::RenderFrame frame;
  char text[32];
  int tick = 0;
  for (auto _ : state) {
    input.beginFrame();
    input.moveContact(finger, {400.0f + static_cast<float>(tick % 50), 500.0f});
    ui.routePointers();
    score->setText(std::string_view(
        text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%d", tick * 10))));
    coins->setText(std::string_view(
        text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%d", tick))));
    gauge->fillAmount = static_cast<float>(tick % 100) / 100.0f;
    frame.clear();
    ui.emit(frame, {1920, 1080});
    benchmark::DoNotOptimize(frame.ui.data());
    ++tick;
  }
  state.counters["ui_items"] = static_cast<double>(frame.ui.size());
}
BENCHMARK(BM_InterfaceFrame);

}  // namespace
