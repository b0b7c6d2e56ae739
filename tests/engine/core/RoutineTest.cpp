/*
 * Checks in which frame and pass a routine resumes, and what ends it. A Runner starts its routine
 * from its first update, and both write short marks with the frame number into the shared journal,
 * so one string such as "u1 a1 l1 u2 b2 l2" fixes the whole interleaving. A table covers the kinds
 * of wait. The cases after it count the steps of an endless routine to see what stops it, then
 * start, stop and fail routines from inside a running one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::journal;

// Journals `what` followed by the frame number, e.g. "u3".
void mark(const std::string& what) {
  // The frame number is read when the step runs, so a resumed routine shows the frame it resumed
  // in, not the one it started in.
  journal().push_back(what + std::to_string(Time::frameCount()));
}

std::string joined() {
  std::string text;
  for (const std::string& line : journal()) text += (text.empty() ? "" : " ") + line;
  return text;
}

// Journals its updates ("u") and late updates ("l"); starts `first` in its first update.
class Runner : public Behaviour {
  KV_BEHAVIOUR(Runner)
 public:
  using Factory = Routine (*)(Runner&);
  // Set by a case before the frame that should start the routine; it is a plain function pointer,
  // so a factory cannot capture anything.
  Factory first = nullptr;
  // Assigned only once startRoutine has returned, by which time the first step has run; a routine
  // can therefore use its own handle only after its first wait.
  RoutineHandle handle;
  RoutineHandle other;
  // Shared by all the endless routines of this runner, so it counts their steps together.
  int counter = 0;

 private:
  void update() override {
    mark("u");
    // The exchange empties `first` before the routine starts, so later updates do not start it
    // again. The routine runs up to its first wait right here, which puts a1 between u1 and l1.
    if (Factory routine = std::exchange(first, nullptr)) handle = startRoutine(routine(*this));
  }
  void lateUpdate() override { mark("l"); }
};

Routine nextFrame(Runner&) {
  mark("a");
  co_await NextFrame{};
  mark("b");
}
Routine twoFrames(Runner&) {
  mark("a");
  co_await NextFrame{};
  mark("b");
  co_await NextFrame{};
  mark("c");
}
Routine quarterSecond(Runner&) {
  mark("a");
  co_await WaitSeconds{0.25f};
  mark("b");
}
Routine noSeconds(Runner&) {
  mark("a");
  co_await WaitSeconds{0.0f};
  mark("b");
}
Routine quarterRealSecond(Runner&) {
  mark("a");
  co_await WaitRealSeconds{0.25f};
  mark("b");
}
Routine physicsStep(Runner&) {
  mark("a");
  co_await NextFixedStep{};
  // The "F" tells a resume inside the fixed step from one in the normal update pass; the table
  // expects bF2 ahead of u2.
  mark(Time::inFixedStep() ? "bF" : "b");
}
Routine endOfFrame(Runner&) {
  mark("a");
  co_await EndOfFrame{};
  mark("b");
}
Routine childOverAFrame(Runner&) {
  mark("b");
  co_await NextFrame{};
  mark("c");
}
Routine childAtOnce(Runner&) {
  mark("b");
  co_return;
}
// The awaited child runs as part of this routine: when it ends, the parent goes on in the same
// step, giving c2 d2 without a frame in between.
Routine awaitsChild(Runner& self) {
  mark("a");
  co_await childOverAFrame(self);
  mark("d");
}
Routine awaitsQuickChild(Runner& self) {
  mark("a");
  co_await childAtOnce(self);
  mark("d");
}
Routine leaf(Runner&) {
  mark("x");
  co_await NextFrame{};
  mark("y");
}
Routine middle(Runner& self) {
  mark("m");
  co_await leaf(self);
  mark("n");
}
Routine awaitsTwoDeep(Runner& self) {
  mark("a");
  co_await middle(self);
  mark("d");
}
Routine twoFramesChild(Runner&) {
  mark("b");
  co_await NextFrame{};
  co_await NextFrame{};
  mark("c");
}
// Here the child is a routine of its own, and only its handle is waited for; the waiter still
// resumes in the frame the child ends, giving c3 d3.
Routine waitsForAnother(Runner& self) {
  mark("a");
  const RoutineHandle child = self.startRoutine(twoFramesChild(self));
  co_await WaitRoutine{child};
  mark("d");
}
Routine waitsForAnEndedOne(Runner& self) {
  mark("a");
  const RoutineHandle child = self.startRoutine(childAtOnce(self));
  // The child ended inside startRoutine, so either an empty handle or one that is no longer
  // running is accepted.
  EXPECT_FALSE(child && self.world().routines().isRunning(child));
  // Waiting for an ended routine must not cost a frame: d1 is expected in the frame of a1.
  co_await WaitRoutine{child};
  mark("d");
}

struct WaitCase {
  const char* name;
  Runner::Factory routine;
  float timeScale;
  int frames;
  const char* expected;
};

// GoogleTest calls this to print the parameter, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const WaitCase& c, std::ostream* out) {
  *out << c.name;
}

// Frames of 1/16 s, so that every time below adds up exactly.
constexpr double kFrame = 0.0625;

// GetParam works only in the TEST_P cases; the TEST_F case on this fixture has no parameter to
// read.
class RoutineWaits : public test::EngineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheRightFrameAndPass) {
  const WaitCase& c = GetParam();
  Time::setTimeScale(c.timeScale);
  world().createObject("Runner")->addComponent<Runner>()->first = c.routine;
  frames(c.frames, kFrame);
  EXPECT_EQ(joined(), c.expected);
  EXPECT_EQ(world().routines().runningCount(), 0u) << "every routine here ends";
}

// At full speed 0.25 s takes 0.25 / 0.0625 = 4 frames, so a wait begun in frame 1 ends in frame 5.
// At half speed a frame adds 0.03125 s, which makes 8 frames and frame 9. The real-time wait ends
// in frame 5 even at scale 0.
const WaitCase kWaitCases[] = {
    {"NextFrame", nextFrame, 1.0f, 3, "u1 a1 l1 u2 b2 l2 u3 l3"},
    {"TwoNextFrames", twoFrames, 1.0f, 3, "u1 a1 l1 u2 b2 l2 u3 c3 l3"},
    {"ZeroSecondsIsTheNextFrame", noSeconds, 1.0f, 2, "u1 a1 l1 u2 b2 l2"},
    {"ScaledSeconds", quarterSecond, 1.0f, 6, "u1 a1 l1 u2 l2 u3 l3 u4 l4 u5 b5 l5 u6 l6"},
    {"ScaledSecondsAtHalfSpeed", quarterSecond, 0.5f, 10,
     "u1 a1 l1 u2 l2 u3 l3 u4 l4 u5 l5 u6 l6 u7 l7 u8 l8 u9 b9 l9 u10 l10"},
    {"RealSecondsIgnoreAStoppedClock", quarterRealSecond, 0.0f, 6,
     "u1 a1 l1 u2 l2 u3 l3 u4 l4 u5 b5 l5 u6 l6"},
    {"PhysicsStep", physicsStep, 1.0f, 2, "u1 a1 l1 bF2 u2 l2"},
    {"EndOfFrame", endOfFrame, 1.0f, 2, "u1 a1 l1 b1 u2 l2"},
    {"SubRoutineOverAFrame", awaitsChild, 1.0f, 3, "u1 a1 b1 l1 u2 c2 d2 l2 u3 l3"},
    {"SubRoutineEndingAtOnce", awaitsQuickChild, 1.0f, 1, "u1 a1 b1 d1 l1"},
    {"SubRoutinesTwoDeep", awaitsTwoDeep, 1.0f, 2, "u1 a1 m1 x1 l1 u2 y2 n2 d2 l2"},
    {"AnotherRoutine", waitsForAnother, 1.0f, 4, "u1 a1 b1 l1 u2 l2 u3 c3 d3 l3 u4 l4"},
    {"ARoutineThatHasEnded", waitsForAnEndedOne, 1.0f, 1, "u1 a1 b1 d1 l1"},
};

// The case name becomes the end of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RoutineWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RoutineWaits, ScaledSecondsHoldWhileTheClockIsStopped) {
  Time::setTimeScale(0.0f);
  world().createObject("Runner")->addComponent<Runner>()->first = quarterSecond;
  frames(20, kFrame);
  EXPECT_EQ(world().routines().runningCount(), 1u);
  Time::setTimeScale(1.0f);
  journal().clear();
  // None of the 20 stopped frames counted towards the wait, so it takes four full frames more and
  // ends in frame 24.
  frames(4, kFrame);
  EXPECT_EQ(joined(), "u21 l21 u22 l22 u23 l23 u24 b24 l24");
}

// ---- who owns a routine -----------------------------------------------------------------

Routine forever(Runner& self) {
  for (;;) {
    // The first increment happens during the start itself and one more follows each frame, so
    // SetUp leaves the counter at 1.
    ++self.counter;
    co_await NextFrame{};
  }
}

struct RoutineLifetime : test::EngineFixture {
  Runner* runner = nullptr;
  void SetUp() override {
    runner = world().createObject("Runner")->addComponent<Runner>();
    runner->first = forever;
    frame();
    ASSERT_TRUE(world().routines().isRunning(runner->handle));
  }
};

TEST_F(RoutineLifetime, DisablingTheBehaviourDoesNotEndIt) {
  runner->setEnabled(false);
  frames(3);
  // One step from SetUp plus three frames makes 4: a disabled behaviour gets no updates, yet its
  // routine goes on.
  EXPECT_EQ(runner->counter, 4);
  EXPECT_TRUE(world().routines().isRunning(runner->handle));
}

TEST_F(RoutineLifetime, DeactivatingTheObjectEndsItForGood) {
  runner->object().setActive(false);
  // No frame runs before this check, so the routine has to end within setActive.
  EXPECT_FALSE(world().routines().isRunning(runner->handle));
  runner->object().setActive(true);
  frames(3);
  // `first` was used up in SetUp, so the updates after reactivation start nothing new and the
  // count stays at 1.
  EXPECT_EQ(runner->counter, 1);
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

TEST_F(RoutineLifetime, DeactivatingAnAncestorEndsIt) {
  SceneObject* parent = world().createObject("Parent");
  runner->transform().setParent(&parent->transform());
  // The runner's own active flag is untouched here; becoming inactive through a parent is enough.
  parent->setActive(false);
  EXPECT_FALSE(world().routines().isRunning(runner->handle));
}

TEST_F(RoutineLifetime, DestroyingTheBehaviourEndsIt) {
  world().destroy(runner);
  // The count is checked only after a frame has run, not straight after the destroy call.
  frame();
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

TEST_F(RoutineLifetime, CannotStartOnAnInactiveObject) {
  runner->object().setActive(false);
  // Has to be in place before the refused start, as it collects only errors logged during its
  // lifetime.
  test::LogCapture log;
  EXPECT_FALSE(runner->startRoutine(forever(*runner)));
  EXPECT_TRUE(log.has("inactive"));
  // Zero covers both routines: the one from SetUp ended with the deactivation, and the new one was
  // never taken on.
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

// ---- routines that change the routines ----------------------------------------------------

Routine stopsItself(Runner& self) {
  mark("a");
  co_await NextFrame{};
  mark("b");
  self.stopRoutine(self.handle);
  mark("c");  // the rest of this step still runs; the routine ends when it next suspends
  co_await NextFrame{};
  mark("never");
}
Routine stopsAllOfItsOwner(Runner& self) {
  // Started before this routine's first wait, so the endless one takes its single step in frame 1.
  self.other = self.startRoutine(forever(self));
  co_await NextFrame{};
  mark("b");
  self.stopAllRoutines();
  co_await NextFrame{};
  mark("never");
}
Routine startsMany(Runner& self) {
  // Enough routines to move the scheduler's tables while this one is running.
  for (int i = 0; i < 32; ++i) self.startRoutine(forever(self));
  mark("a");
  co_await NextFrame{};
  mark("b");
}
Routine throws(Runner&) {
  mark("a");
  co_await NextFrame{};
  throw std::runtime_error("out of fuel");
}

struct RoutineChanges : test::EngineFixture {
  // Only sets the routine up; nothing of it runs until the next frame calls the runner's update.
  Runner* start(Runner::Factory routine) {
    Runner* runner = world().createObject("Runner")->addComponent<Runner>();
    runner->first = routine;
    return runner;
  }
};

TEST_F(RoutineChanges, StoppingItselfFromInsideIsSafe) {
  start(stopsItself);
  frames(3);
  EXPECT_EQ(joined(), "u1 a1 l1 u2 b2 c2 l2 u3 l3");
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

TEST_F(RoutineChanges, StoppingEveryRoutineOfItsOwnerFromInside) {
  Runner* runner = start(stopsAllOfItsOwner);
  frames(3);
  EXPECT_EQ(joined(), "u1 l1 u2 b2 l2 u3 l3");
  EXPECT_EQ(runner->counter, 1);  // stopped in frame 2 before its turn came
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

TEST_F(RoutineChanges, StartingRoutinesFromInsideARoutine) {
  Runner* runner = start(startsMany);
  frame();
  EXPECT_EQ(runner->counter, 32);  // each took its first step at once
  frames(2);
  // Three steps for each of the 32 routines: one at the start and one in each of the two further
  // frames.
  EXPECT_EQ(runner->counter, 96);
  EXPECT_EQ(joined(), "u1 a1 l1 u2 b2 l2 u3 l3");
  // The routine that started them ended after b2, so only the 32 endless ones are left.
  EXPECT_EQ(world().routines().runningCount(), 32u);
}

TEST_F(RoutineChanges, AFailingRoutineIsLoggedAndEnds) {
  test::LogCapture log;
  start(throws);
  frames(3);
  // The exception thrown in frame 2 must not leave frames(); its message has to turn up in an
  // error line instead.
  EXPECT_TRUE(log.has("out of fuel"));
  EXPECT_EQ(world().routines().runningCount(), 0u);
}

}  // namespace
}  // namespace kv
