/*
 * Runs whole engines to check what the interface tests cannot: the order of work inside a frame
 * and the sound of a tap. A scripted touch is set, a step runs one frame, and the interface
 * handles the touch before the behaviours update. The buttons are centred, so a touch at (640,
 * 360) lands on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/ScratchEngine.h"

namespace kv {
namespace {

// What the game's steering does: each update, look at the first touch unless the interface
// has it.
class SteeringProbe : public Behaviour {
  KV_BEHAVIOUR(SteeringProbe)
 public:
  // Gets one entry per update, so its length also tells how many frames have run.
  std::vector<bool> interfaceHadIt;
  // A copy of the counter as it stood during the last update. Reading the counter after the step
  // could not tell whether the click came before or after that update.
  int clicksSeen = 0;
  // Has to be set before the first step, because update() reads through it without a check.
  int* clicks = nullptr;

 private:
  void update() override {
    interfaceHadIt.push_back(UiSystem::current().pointerOverInterface(0));
    clicksSeen = *clicks;
  }
};

// The press takes one frame and the lift the next. The interface still has the touch in the frame
// of the lift, so the probe records true twice.
TEST(EngineRouting, TouchesAreRoutedBeforeTheGamesUpdatesOfTheSameFrame) {
  test::ScratchEngine scratch;
  Engine& engine = scratch.engine();
  World& world = engine.world();
  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* play = world.createObject("Play");
  play->transform().setParent(&canvas->transform(), false);
  play->addComponent<RectTransform>()->sizeDelta = {200, 80};
  play->addComponent<Image>();
  int clicks = 0;
  play->addComponent<Button>()->addListener([&clicks] { ++clicks; });
  auto* probe = world.createObject("Ship")->addComponent<SteeringProbe>();
  probe->clicks = &clicks;

  engine.input().scripted().touch(0, {640, 360});
  engine.step();
  engine.input().scripted().lift(0);
  engine.step();
  EXPECT_EQ(probe->interfaceHadIt, (std::vector<bool>{true, true}));
  EXPECT_EQ(probe->clicksSeen, 1) << "the click came before the update of its frame";
}

// The game's configuration names the click every button makes: a tap plays it once, a press that
// slides off the button before lifting does not.
TEST(EngineRouting, ATapOnAButtonPlaysTheButtonSound) {
  // Declared before the engine, so the directory is still there while the engine is being
  // destroyed.
  test::ScratchDirectory data;
  EngineOptions options;
  options.assetsRoot = KAVOREL_SOURCE_ASSETS;
  options.dataDir = data.path();
  Engine engine(options);
  SceneObject* canvas = engine.world().createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* play = engine.world().createObject("Play");
  play->transform().setParent(&canvas->transform(), false);
  play->addComponent<RectTransform>()->sizeDelta = {200, 80};
  play->addComponent<Image>();
  play->addComponent<Button>();
  AudioMixer& mixer = engine.audio().mixer();

  engine.input().scripted().touch(0, {640, 360});
  engine.step();
  // The button covers x from 540 to 740 and y from 320 to 400, so this point is well outside it
  // when the finger lifts.
  engine.input().scripted().touch(0, {20, 20});
  engine.step();
  engine.input().scripted().lift(0);
  engine.step();
  EXPECT_EQ(mixer.activeVoiceCount(), 0) << "slid off: no tap";

  engine.input().scripted().touch(0, {640, 360});
  engine.step();
  engine.input().scripted().lift(0);
  engine.step();
  // The count is of voices active now, so it is read straight after the frame of the lift.
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

}  // namespace
}  // namespace kv
