/*
 * Measures the time and allocations of one frame of interface work, with no window or render
 * backend involved. The constructor builds the canvas in a world of its own and puts a finger
 * down. Each frame then moves that finger, routes pointers, changes the counters and the gauge,
 * and emits into a render frame that is cleared and reused. The benchmark passes this to the
 * shared measuring loop, which runs the warm-up frames unmeasured.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "bench/StepMeter.h"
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

namespace kv {
namespace {

constexpr int kWarmUpFrames = 60;

// The run's head-up display: a score and a coin counter rewritten every frame, a boost
// gauge, a pause button and a row of 24 mission icons with labels, while a finger steers.
class Hud {
 public:
  Hud() {
    ui_.setInput(&input_);
    canvas_ = world_.createObject("GameCanvas");
    canvas_->addComponent<Canvas>();
    score_ = element(*canvas_, "Score", {0, 320}, {400, 50}).addComponent<Text>();
    coins_ = element(*canvas_, "Coins", {500, 320}, {200, 50}).addComponent<Text>();
    gauge_ = element(*canvas_, "Boost", {-500, 320}, {200, 30}).addComponent<Image>();
    gauge_->type = ImageType::Filled;
    SceneObject& pause = element(*canvas_, "Pause", {600, -320}, {80, 80});
    pause.addComponent<Image>();
    pause.addComponent<Button>();
    for (int i = 0; i < 24; ++i) {
      // Icons stand 50 apart, from x = -600 for i = 0 to x = 550 for i = 23.
      SceneObject& icon =
          element(*canvas_, "Icon", {-600.0f + 50.0f * static_cast<float>(i), -300}, {40, 40});
      icon.addComponent<Image>()->raycastTarget = false;
      element(icon, "Label", {0, -30}, {40, 20}).addComponent<Text>()->setText("x1");
    }
    // Pressed once and not released, so the moves in frame() all belong to one held contact.
    input_.pressContact(finger_, {400, 500});
  }

  // One frame: route the steering finger, update the counters, emit the interface.
  void frame() {
    input_.beginFrame();
    // x runs from 400 to 449, then jumps back to 400 at every 50th tick.
    input_.moveContact(finger_, {400.0f + static_cast<float>(tick_ % 50), 500.0f});
    ui_.routePointers();
    score_->setText(print(tick_ * 10));
    coins_->setText(print(tick_));
    gauge_->fillAmount = static_cast<float>(tick_ % 100) / 100.0f;
    frame_.clear();
    ui_.emit(frame_, {1920, 1080});
    // Keeps the optimizer from treating the emitted items as unused.
    benchmark::DoNotOptimize(frame_.ui.data());
    ++tick_;
  }

  std::size_t items() const { return frame_.ui.size(); }

 private:
  SceneObject& element(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
    SceneObject* object = world_.createObject(name);
    object->transform().setParent(&parent.transform(), false);
    auto* rect = object->addComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *object;
  }

  // The view points into text_, which the next call overwrites, so use it before printing again.
  // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so it fits.
  std::string_view print(int value) {
    const int length = std::snprintf(text_, sizeof text_, "%d", value);
    return {text_, static_cast<std::size_t>(length)};
  }

  // Declared before world_ and therefore destroyed after it, so it outlives the components in that
  // world.
  UiSystem ui_;
  World world_;
  InputState input_{{1920, 1080}};
  ContactId finger_{ContactSource::Script, 1};
  SceneObject* canvas_ = nullptr;
  Text* score_ = nullptr;
  Text* coins_ = nullptr;
  Image* gauge_ = nullptr;
  render::RenderFrame frame_;
  char text_[16] = {};
  int tick_ = 0;
};

void BM_InterfaceFrame(benchmark::State& state) {
  Hud hud;
  bench::measureFrames(state, kWarmUpFrames, [&hud] { hud.frame(); });
  // Read after the loop, so this is the last frame's count, not an average.
  state.counters["ui_items"] = static_cast<double>(hud.items());
}

BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
