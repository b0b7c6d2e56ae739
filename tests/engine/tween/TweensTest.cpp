/*
 * Drives the tween system through a test engine in frames of fixed length and compares positions,
 * colours and callback counts after a known number of frames. A test starts tweens with tweens(),
 * sets them up by chained calls before the next step, and then advances time with step(). The
 * frame length and the durations are binary fractions, so progress comes out in exact quarters or
 * eighths and many results can be compared without a tolerance. Changing kFrame or a duration
 * shifts the expected values throughout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

// Frames of 1/16 s: a tween of 0.25 s takes four frames exactly.
constexpr double kFrame = 0.0625;

// Gives the colour tweens a component to act on that holds more than one colour, so the index
// passed to a tween matters.
class Tinted : public Component {
  KV_COMPONENT(Tinted)
 public:
  // The colour test starts from these values: white fades to black, and red must keep its red
  // while its alpha changes.
  Color colors[2] = {colors::white, colors::red};
};

// The accessor is how a tween reaches a colour on a component type it knows nothing about. Both
// functions cast without a check, so pass it only with a Tinted, and only with index 0 or 1.
const ColorAccess kTint{
    [](Component& c, int index) { return static_cast<Tinted&>(c).colors[index]; },
    [](Component& c, int index, const Color& color) {
      static_cast<Tinted&>(c).colors[index] = color;
    }};

struct Tweens : test::EngineFixture {
  // Made anew for each test. Tests that set no position first count on its x starting at 0.
  SceneObject* object = world().createObject("Mover");
  float x() const { return object->transform().localPosition().x; }
  // Four steps make up 0.25 s, so one step is a quarter of most tweens here.
  void step(int count = 1) { frames(count, kFrame); }
};

// After one frame a quarter of the time has passed. Linear gives 4 * 0.25 = 1, in quad 4 * 0.25 *
// 0.25 = 0.25, and out quad 4 * (1 - 0.75 * 0.75) = 1.75.
TEST_F(Tweens, MoveOverTheirDurationWithTheirCurveAndCompleteOnce) {
  struct Case {
    const char* name;
    Ease curve;
    float quarterWay;  // x after one of four frames, moving 0 -> 4
  };
  for (const Case& c : {Case{"linear", Ease::Linear, 1.0f}, Case{"in quad", Ease::InQuad, 0.25f},
                        Case{"out quad", Ease::OutQuad, 1.75f}}) {
    SCOPED_TRACE(c.name);
    // The cases share one object, and the tween reads its start from it, so the position left at 4
    // by the case before has to be undone.
    object->transform().setLocalPosition(Vec3(0.0f));
    int completed = 0;
    const TweenId id = tweens()
                           .moveLocal(*object, {4, 0, 0}, 0.25f)
                           .ease(c.curve)
                           .onComplete([&completed] { ++completed; })
                           .id();
    step();
    EXPECT_FLOAT_EQ(x(), c.quarterWay);
    EXPECT_TRUE(tweens().isRunning(id));
    EXPECT_TRUE(tweens().isTweening(*object));
    // The fourth frame both reaches the target and completes the tween, so the callback has run
    // and the id has ended by the time step returns.
    step(3);
    EXPECT_FLOAT_EQ(x(), 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens().isRunning(id));
    // Further frames must neither repeat the callback nor leave the ended tween counted as active.
    step(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().activeCount(), 0u);
  }
}

// The delay of 0.125 s is two frames. Reading the start value when the tween is created would give
// 0, and the move would then pass through 2 at its half rather than 3.
TEST_F(Tweens, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  tweens().moveLocal(*object, {4, 0, 0}, 0.25f).delay(0.125f);
  step();
  object->transform().setLocalPosition({2, 0, 0});  // moved during the delay
  step();                                           // the delay ends with this frame
  EXPECT_EQ(x(), 2.0f);
  // Two of the four moving frames: 2 + (4 - 2) * 0.5 = 3.
  step(2);
  EXPECT_FLOAT_EQ(x(), 3.0f);  // halfway from 2 to 4
  step(2);
  EXPECT_FLOAT_EQ(x(), 4.0f);
}

// The two counts mean different things: pingPong(2) is one way out and one way back, eight frames
// in total, while repeat(2) adds two passes to the first, twelve frames in total. The extra entry
// at the end of both lists shows the value resting after completion.
TEST_F(Tweens, PingPongAndRepeat) {
  struct Case {
    const char* name;
    // Takes the handle by reference and sets the looping on a tween that has already been created
    // but has not run a frame yet.
    std::function<void(TweenSystem::Tween&)> loop;
    std::vector<float> xs;  // x after each frame, moving 0 -> 4 over four frames
    int completions;
  };
  const Case cases[] = {
      {"ping-pong twice", [](auto& t) { t.pingPong(2); }, {1, 2, 3, 4, 3, 2, 1, 0, 0}, 1},
      {"ping-pong forever", [](auto& t) { t.pingPong(); }, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2}, 0},
      {"repeat twice", [](auto& t) { t.repeat(2); }, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The endless ping-pong is still running when the next case begins. Without this it would go
    // on moving the same object and spoil that case's positions.
    tweens().cancel(*object);
    object->transform().setLocalPosition(Vec3(0.0f));
    int completed = 0;
    TweenSystem::Tween tween = tweens().moveLocal(*object, {4, 0, 0}, 0.25f);
    tween.onComplete([&completed] { ++completed; });
    c.loop(tween);
    std::vector<float> xs;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      step();
      xs.push_back(x());
    }
    // A quarter of the way from 0 to 4 is exactly 1, so the floats can be compared as whole
    // vectors.
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(completed, c.completions);
  }
}

// Cancelling leaves a value where the last frame put it: it neither jumps to the end nor returns
// to the start, and onComplete is not called.
TEST_F(Tweens, CancelByIdOrObjectWithoutCallbacks) {
  SceneObject* other = world().createObject("Other");
  int completed = 0;
  const TweenId first =
      tweens().moveLocal(*object, {4, 0, 0}, 0.25f).onComplete([&completed] { ++completed; }).id();
  // A second tween on the same object, so that cancelling by id can be told apart from cancelling
  // by object.
  tweens().scale(*object, Vec3(2.0f), 0.25f).onComplete([&completed] { ++completed; });
  const TweenId others = tweens().moveLocal(*other, {4, 0, 0}, 0.25f).id();
  step();
  tweens().cancel(first);
  EXPECT_FALSE(tweens().isRunning(first));
  EXPECT_TRUE(tweens().isTweening(*object));  // the scale still runs
  tweens().cancel(*object);
  EXPECT_FALSE(tweens().isTweening(*object));
  step(4);
  EXPECT_EQ(completed, 0);
  // One frame had run before the cancel: x is 4 * 0.25 = 1 and the scale, going from 1 to 2, is
  // 1.25. The other object's move was not touched and reaches 4.
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 4.0f);
  EXPECT_FALSE(tweens().isRunning(others));
  tweens().cancel(first);  // cancelling an ended tween does nothing
}

// Pausing holds the delay as well as the motion. Had the three paused frames counted, the delay of
// one frame would have been used up and x would already have moved.
TEST_F(Tweens, PauseAndResumeById) {
  const TweenId id = tweens().moveLocal(*object, {4, 0, 0}, 0.25f).delay(0.0625f).id();
  tweens().pause(id);
  step(3);
  EXPECT_EQ(x(), 0.0f);
  // A paused tween still counts as running, so isRunning tells only whether it has ended.
  EXPECT_TRUE(tweens().isRunning(id));
  tweens().resume(id);
  step();  // the delay
  EXPECT_EQ(x(), 0.0f);
  step(2);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  tweens().pause(id);
  step(2);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  tweens().resume(id);
  step(2);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  EXPECT_FALSE(tweens().isRunning(id));
}

// Covers three ways to be tied to something that goes away: a move of an object, a value with an
// object as its owner, and a fade of a component.
TEST_F(Tweens, ATweenWhoseObjectIsDestroyedEndsSilently) {
  int calls = 0;
  tweens().moveLocal(*object, {4, 0, 0}, 0.25f).onComplete([&calls] { ++calls; });
  tweens().value(object, 0.0f, 1.0f, 0.25f, [&calls](float) { ++calls; }).onComplete([&calls] {
    ++calls;
  });
  auto* tinted = world().createObject("Tinted")->addComponent<Tinted>();
  tweens().alpha(*tinted, kTint, 0, 0.0f, 0.25f).onComplete([&calls] { ++calls; });
  step();
  world().destroy(object);
  // Only the component is destroyed here, not the object it sits on; that must be enough to end
  // the fade.
  world().destroy(tinted);
  world().endFrame();
  // The value tween has already called back during the first step. Counting restarts here, so that
  // any call from now on comes from a tween whose target is gone.
  calls = 0;
  step(6);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

// With a time scale of 0 the ordinary tween stands still. The real-time one spends one frame on
// its delay and two on moving, so it is halfway, at 2, after three frames.
TEST_F(Tweens, AStoppedClockHoldsThemButRealTimeOnesRun) {
  SceneObject* other = world().createObject("Other");
  tweens().moveLocal(*object, {4, 0, 0}, 0.25f);
  tweens().moveLocal(*other, {4, 0, 0}, 0.25f).delay(0.0625f).realTime();
  Time::setTimeScale(0.0f);
  step(3);
  EXPECT_EQ(x(), 0.0f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 2.0f);
  // The held tween lost nothing while the clock stood, so it still needs its full four frames. The
  // scale is set through a static call, so it must not be left at 0 when the test ends.
  Time::setTimeScale(1.0f);
  step(4);
  EXPECT_FLOAT_EQ(x(), 4.0f);
}

// Moves of single axes leave the other axes to whoever else moves them.
TEST_F(Tweens, SingleAxisMovesOfOneObjectRunTogether) {
  tweens().moveLocalX(*object, 4.0f, 0.25f);
  // from() replaces the start value that would be read from the object. Two of eight frames give 1
  // + (2 - 1) * 0.25 = 1.25.
  tweens().moveLocalY(*object, 2.0f, 0.5f).from(1.0f);
  step(2);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  EXPECT_FLOAT_EQ(object->transform().localPosition().y, 1.25f);
  // Writes z by hand while both tweens run. A tween that wrote back the whole position from its
  // start would undo this.
  object->transform().setLocalPosition(
      {object->transform().localPosition().x, object->transform().localPosition().y, 7.0f});
  step(6);
  EXPECT_EQ(object->transform().localPosition(), Vec3(4.0f, 2.0f, 7.0f));
}

TEST_F(Tweens, ColoursAndAlphaThroughAnAccessor) {
  auto* tinted = world().createObject("Tinted")->addComponent<Tinted>();
  tweens().color(*tinted, kTint, 0, Color(0, 0, 0, 1), 0.25f);
  // Halfway from 0.5 to 0 is 0.25, although the colour itself began with an alpha of 1.
  tweens().alpha(*tinted, kTint, 1, 0.0f, 0.25f).from(0.5f);
  step(2);
  EXPECT_EQ(tinted->colors[0], Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(tinted->colors[1], Color(1.0f, 0.0f, 0.0f, 0.25f));  // red kept, alpha from 0.5
  step(2);
  EXPECT_EQ(tinted->colors[1], Color(1.0f, 0.0f, 0.0f, 0.0f));

  // A fade drives the alpha only, so a colour change during it stays.
  tweens().alpha(*tinted, kTint, 1, 1.0f, 0.25f);
  step(2);
  // Keeps the alpha that the fade has reached and changes only the other three components.
  tinted->colors[1] = Color(0.0f, 1.0f, 0.0f, tinted->colors[1].a);
  step(2);
  EXPECT_EQ(tinted->colors[1], Color(0.0f, 1.0f, 0.0f, 1.0f));
}

// Several kinds of tween share the same four frames. Halfway through the quarter turn about y,
// forward points at 45 degrees, so x and z are both about 0.7071.
TEST_F(Tweens, RotationsScalesValuesAndShakes) {
  tweens().rotateLocal(*object, {0, 90, 0}, 0.25f);
  std::vector<float> values;
  std::vector<float> fractions;
  // With no owner the tween is tied to no object. The value callback gets the eased value and
  // onUpdate the fraction of the way, in step with each other.
  tweens()
      .value(nullptr, 10.0f, 20.0f, 0.25f, [&values](float v) { values.push_back(v); })
      .onUpdate([&fractions](float f) { fractions.push_back(f); });
  SceneObject* shaken = world().createObject("Shaken");
  shaken->transform().setLocalPosition({1, 2, 3});
  tweens().shakePosition(*shaken, Vec3(0.5f), 0.25f);
  step(2);
  const Vec3 forward = object->transform().forward();
  EXPECT_NEAR(forward.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.70710678f, 1e-5f);
  const Vec3 offset = shaken->transform().localPosition() - Vec3(1, 2, 3);
  // A shake's course is not fixed, so only a bound is checked: the offset is no longer than the
  // strength vector, about 0.866.
  EXPECT_LE(glm::length(offset), glm::length(Vec3(0.5f)));
  step(2);
  EXPECT_NEAR(object->transform().forward().x, 1.0f, 1e-5f);
  // The first call comes after one frame and not with the start value, and the last one is exactly
  // the target.
  EXPECT_EQ(values, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
  EXPECT_EQ(fractions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(shaken->transform().localPosition(), Vec3(1, 2, 3));  // back where it was
}

// Callbacks that start tweens while the tweens run (a chain of moves, an effect per value).
TEST_F(Tweens, CallbacksMayStartTweens) {
  int started = 0;
  SceneObject* target = object;
  // Adds tweens from inside the system's own update, so the set of tweens grows while it is being
  // run. Four frames with four new tweens make the 16 expected below.
  tweens().value(nullptr, 0.0f, 1.0f, 0.25f, [this, &started, target](float) {
    for (int i = 0; i < 4; ++i) {
      tweens().moveLocalZ(*target, 1.0f, 0.0625f);
      ++started;
    }
  });
  tweens().moveLocal(*object, {4, 0, 0}, 0.25f).onComplete([this, target] {
    tweens().moveLocal(*target, {0, 0, 0}, 0.25f);  // and back; it starts next frame
  });
  step(4);
  // At this point the way back has been started but has not moved anything, so x is still 4.
  EXPECT_EQ(started, 16);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  step(4);
  EXPECT_FLOAT_EQ(x(), 0.0f);
}

}  // namespace
}  // namespace kv
