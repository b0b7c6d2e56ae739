/*
 * Steps a small engine and checks what game code reads through the static input queries while a
 * frame runs. A probe behaviour copies the query results into a new record in its update, and the
 * fixture's step runs one engine frame and returns the newest record. Each test scripts its
 * actions or hands over SDL events before it steps, because the input shows up in the frame that
 * follows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {
namespace {

// What game code saw through the static queries during one update.
struct Seen {
  std::vector<Touch> touches;
  bool spaceDown = false;
  bool space = false;
  bool spaceUp = false;
  bool fireDown = false;
  bool fire = false;
  bool fireUp = false;
  Vec2 mouse{0.0f};
};

class InputProbe : public Behaviour {
  KV_BEHAVIOUR(InputProbe)
 public:
  // Grows by one record per update, so back() is the frame that was just stepped.
  std::vector<Seen> frames;

 private:
  void update() override {
    Seen seen;
    for (int i = 0; i < Input::touchCount(); ++i) seen.touches.push_back(Input::getTouch(i));
    seen.spaceDown = Input::getKeyDown(Key::Space);
    seen.space = Input::getKey(Key::Space);
    seen.spaceUp = Input::getKeyUp(Key::Space);
    seen.fireDown = Input::getButtonDown("Fire1");
    seen.fire = Input::getButton("Fire1");
    seen.fireUp = Input::getButtonUp("Fire1");
    seen.mouse = Input::mousePosition();
    frames.push_back(seen);
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Runs one engine frame and returns what the probe saw in it.
  const Seen& step() {
    scratch.engine().step();
    // The reference points into the probe's vector, and the next update may reallocate it. A test
    // that keeps a result across a further step must copy it into a Seen.
    return probe->frames.back();
  }

  // Has to stay the first member: members are initialised in declaration order, and script and
  // probe are both obtained from it.
  ScratchEngine scratch;
  ScriptedInput& script = scratch.engine().input().scripted();
  InputProbe* probe = scratch.world().createObject("Probe")->addComponent<InputProbe>();
};

TEST_F(InputTest, ScriptedFingerGoesThroughItsPhasesAcrossEngineFrames) {
  struct Frame {
    void (*act)(ScriptedInput&);
    std::vector<Touch> expected;
  };
  // Each entry acts before its frame is stepped. Finger 0 goes from (100, 200) to (130, 190),
  // hence the delta (30, -10). In the next frame it ends where it was with no delta and is still
  // listed ahead of finger 1, although finger 1 was scripted first.
  const std::vector<Frame> frames = {
      {[](ScriptedInput& s) {
         s.touch(0, {100, 200});
       },
       {{0, {100, 200}, {0, 0}, TouchPhase::Began}}},
      {[](ScriptedInput&) {}, {{0, {100, 200}, {0, 0}, TouchPhase::Stationary}}},
      {[](ScriptedInput& s) {
         s.touch(0, {130, 190});
       },
       {{0, {130, 190}, {30, -10}, TouchPhase::Moved}}},
      {[](ScriptedInput& s) {
         s.touch(1, {600, 300});
         s.lift(0);
       },
       {{0, {130, 190}, {0, 0}, TouchPhase::Ended}, {1, {600, 300}, {0, 0}, TouchPhase::Began}}},
      {[](ScriptedInput& s) { s.cancel(1); }, {{1, {600, 300}, {0, 0}, TouchPhase::Canceled}}},
      {[](ScriptedInput&) {}, {}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i].act(script);
    EXPECT_EQ(step().touches, frames[i].expected) << "frame " << i;
  }
}

TEST_F(InputTest, KeyAndButtonEdgesBelongToOneFrame) {
  script.pressKey(Key::Space);
  script.pressButton("Fire1");
  Seen seen = step();
  EXPECT_TRUE(seen.spaceDown && seen.space && !seen.spaceUp);
  EXPECT_TRUE(seen.fireDown && seen.fire && !seen.fireUp);

  seen = step();
  EXPECT_TRUE(!seen.spaceDown && seen.space && !seen.spaceUp);
  EXPECT_TRUE(!seen.fireDown && seen.fire && !seen.fireUp);

  script.releaseKey(Key::Space);
  script.releaseButton("Fire1");
  seen = step();
  // In the release frame the held query is already false while the up query is true.
  EXPECT_TRUE(!seen.spaceDown && !seen.space && seen.spaceUp);
  EXPECT_TRUE(!seen.fireDown && !seen.fire && seen.fireUp);
}

// Platform events arrive between frames; starting the next frame must not wipe them.
TEST_F(InputTest, PlatformEventsHandedOverBetweenFramesShowInTheNextFrame) {
  InputSystem& input = scratch.engine().input();
  // The height is what y is flipped against: window row 200 has its centre at 200.5, which becomes
  // 600 - 200.5 = 399.5.
  input.setScreenSize({800, 600});
  input.handle(keyEvent(true, SDLK_SPACE));
  input.handle(mouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 200));
  const Seen pressed = step();
  EXPECT_TRUE(pressed.spaceDown);
  // Window y grows downwards; touches have the origin at the bottom-left.
  const Vec2 expected{100.5f, 600.0f - 200.5f};
  // An assertion rather than an expectation, so the test stops before it indexes an empty list.
  ASSERT_EQ(pressed.touches.size(), 1u);
  EXPECT_EQ(pressed.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(pressed.touches[0].position, expected);
  EXPECT_EQ(pressed.mouse, expected);

  input.handle(keyEvent(false, SDLK_SPACE));
  input.handle(mouseButtonEvent(false, SDL_BUTTON_LEFT, 100, 200));
  const Seen released = step();
  EXPECT_TRUE(released.spaceUp);
  ASSERT_EQ(released.touches.size(), 1u);
  EXPECT_EQ(released.touches[0].phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace kv::test
