/*
 * Checks the Animator component from its JSON description to the values it writes to an object.
 * The fixture puts an animator into a new template, makes a copy in a scratch engine and advances
 * it by fixed steps of 1/90 second, so the expected values follow from counting steps. The tests
 * go from playing one state, with speed, looping and time scale, to triggers and transitions,
 * copies that share a template, and colour through a binding. The last two tests read the log for
 * faulty data and unknown names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchEngine.h"

namespace kv::test {
namespace {

// One state that moves x from 0 to 2 over two seconds.
std::string slide(bool loop) {
  // With linear keys from 0 to 2 over two seconds, x equals the state's time in seconds, so tests
  // can read the time from the position. The loop key is left out when false, which relies on a
  // state playing once by default.
  return std::string(R"({"type": "Animator", "entry": "slide", "states": [{"name": "slide", )") +
         (loop ? R"("loop": true, )" : "") +
         R"("position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [2, 0, 0]}]}]})";
}

// An enemy's idle spin and its hit wobble, which returns to idle by itself.
constexpr const char* kEnemy = R"({"type": "Animator", "entry": "idle",
  "states": [
    {"name": "idle", "loop": true,
     "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
    {"name": "hit",
     "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.2, "value": [1.5, 1.5, 1.5]}]}],
  "transitions": [{"from": "any", "trigger": "hit", "to": "hit"}, {"from": "hit", "to": "idle"}]})";

// A chest that only opens when told to while closed.
constexpr const char* kChest = R"({"type": "Animator", "entry": "open",
  "states": [
    {"name": "open", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-60, 0, 0]}]},
    {"name": "closed", "rotation": [{"time": 0, "value": [0, 0, 0]}]}],
  "transitions": [{"from": "closed", "trigger": "Open", "to": "open"}]})";

// GoogleTest builds a new fixture for each test, so the engine, its templates and the counter
// start afresh every time.
class AnimatorTest : public ::testing::Test {
 protected:
  // A copy of a new template (templates are cached by path) holding this animator.
  Animator* animated(const std::string& animator) {
    // The counter makes the path new on each call. With a repeated path the cache would hand back
    // the earlier animator and the new JSON would go unread. The first call in a test uses
    // "Anim/Thing0", a name one test below relies on.
    SceneObject* object =
        scratch.instantiate("Anim/Thing" + std::to_string(templates_++),
                            R"({"name": "Thing", "components": [)" + animator + "]}");
    // Null when no copy could be made, so callers assert on the result before using it.
    return object ? object->getComponent<Animator>() : nullptr;
  }

  static float x(const Animator& animator) { return animator.transform().localPosition().x; }

  // Declared protected because the tests, which are subclasses of the fixture, step it directly.
  ScratchEngine scratch;

 private:
  int templates_ = 0;
};

// Ninety steps are one second, so x is 1 halfway through. The next 91 make 181, one more than the
// 180 that two seconds need, so rounding in the summed time cannot leave the state just short of
// its end.
TEST_F(AnimatorTest, StateThatDoesNotLoopReachesItsEndValueAndLetsGo) {
  Animator* animator = animated(slide(false));
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentState(), Name("slide"));
  EXPECT_TRUE(animator->isPlaying());
  scratch.steps(90);
  EXPECT_NEAR(x(*animator), 1.0f, 1e-4f);
  scratch.steps(91);
  EXPECT_FLOAT_EQ(x(*animator), 2.0f);
  EXPECT_FALSE(animator->isPlaying());

  // Ended, it no longer holds the object in place.
  animator->transform().setLocalPosition({5.0f, 5.0f, 5.0f});
  // An animator still writing its end value would put x back to 2 on this step.
  scratch.steps(1);
  EXPECT_FLOAT_EQ(x(*animator), 5.0f);
}

// The expected x is frames / 90 * speed, held at 2 without a loop and taken modulo 2 with one. For
// "past the end", 135 / 90 * 2 = 3 seconds, held at 2. For "wrapped", 225 / 90 = 2.5 seconds,
// which wraps to 0.5.
TEST_F(AnimatorTest, SpeedScalesTimeAndLoopingWrapsIt) {
  struct Case {
    const char* name;
    bool loop;
    float speed;
    int frames;
    float expectedX;
  };
  const Case cases[] = {
      {"normal", false, 1.0f, 45, 0.5f},        {"double", false, 2.0f, 45, 1.0f},
      {"half", false, 0.5f, 45, 0.25f},         {"paused", false, 0.0f, 45, 0.0f},
      {"past the end", false, 2.0f, 135, 2.0f}, {"wrapped", true, 1.0f, 225, 0.5f},
      {"wrapped fast", true, 2.0f, 135, 1.0f},
  };
  for (const Case& c : cases) {
    Animator* animator = animated(slide(c.loop));
    ASSERT_NE(animator, nullptr);
    animator->setSpeed(c.speed);
    scratch.steps(c.frames);
    EXPECT_NEAR(x(*animator), c.expectedX, 1e-4f) << c.name;
    // The state lasts 180 frames at speed 1, so one that does not loop has ended once speed *
    // frames reaches 180. "Past the end" gives 270 and has stopped; "paused" gives 0 and still
    // counts as playing, although it does not move.
    EXPECT_EQ(animator->isPlaying(), c.loop || c.speed * static_cast<float>(c.frames) < 180.0f)
        << c.name;
    // Removes this case's object so that the animators of finished cases do not pile up in the
    // world.
    scratch.world().destroy(&animator->object());
  }
}

// Speed must scale each step as it is added, not the whole time since the start.
TEST_F(AnimatorTest, SpeedChangedWhilePlayingCarriesOnFromWhereItWas) {
  Animator* coin = animated(slide(true));
  ASSERT_NE(coin, nullptr);
  coin->setSpeed(5.0f);  // picked up: spins fast
  scratch.steps(18);
  // 18 steps at speed 5 are 18 / 90 * 5 = 1 second.
  EXPECT_NEAR(coin->stateTime(), 1.0f, 1e-4f);
  coin->setSpeed(1.0f);
  scratch.steps(45);
  // 45 steps at speed 1 add 0.5 to the 1 second already played. Applying the new speed to all 63
  // steps would give 0.7 instead.
  EXPECT_NEAR(x(*coin), 1.5f, 1e-4f);
}

// The 90 steps taken at scale 0 add nothing: 0.5 seconds before the freeze and 0.5 after it make
// 1.
TEST_F(AnimatorTest, TimeScaleZeroFreezesItAndResumingGoesOnFromThere) {
  Animator* animator = animated(slide(false));
  ASSERT_NE(animator, nullptr);
  scratch.steps(45);
  Time::setTimeScale(0.0f);
  scratch.steps(90);
  EXPECT_NEAR(x(*animator), 0.5f, 1e-4f);
  EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-4f);
  // The scale is set through a static call rather than on the fixture's engine, so the test puts
  // it back to 1. The checks above are EXPECTs, which do not return early and skip this.
  Time::setTimeScale(1.0f);
  scratch.steps(45);
  EXPECT_NEAR(x(*animator), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerFromAnyStateIsTakenOnceAndTheStateReturnsWhenItEnds) {
  Animator* enemy = animated(kEnemy);
  ASSERT_NE(enemy, nullptr);
  scratch.steps(23);  // a quarter turn
  // The idle state turns 360 degrees in 90 steps, 4 degrees a step, so 23 steps give 92.
  EXPECT_NEAR(enemy->transform().localEulerAngles().y, 92.0f, 1e-2f);

  enemy->setTrigger("hit");
  EXPECT_EQ(enemy->currentState(), Name("idle")) << "triggers are taken on the animator's step";
  scratch.steps(1);
  EXPECT_EQ(enemy->currentState(), Name("hit"));
  // The step that takes the trigger already plays the new state, so these 8 bring it to 9 / 90 =
  // 0.1 seconds, half of the 0.2 second wobble.
  scratch.steps(8);
  enemy->setTrigger("hit");  // hit again mid-wobble: starts over
  scratch.steps(1);
  EXPECT_EQ(enemy->currentState(), Name("hit"));
  // One step into the state again; had the second trigger been ignored, the time would be 10 / 90.
  EXPECT_NEAR(enemy->stateTime(), 1.0f / 90.0f, 1e-5f);
  // The wobble lasts 18 steps. Counted from the restart this makes 17, so it is still playing;
  // counted from the first hit it would be 26 and long over.
  scratch.steps(16);
  EXPECT_EQ(enemy->currentState(), Name("hit"));
  // Now 20 steps after the restart, past the end, so the transition from "hit" without a trigger
  // has led back to idle.
  scratch.steps(3);
  EXPECT_EQ(enemy->currentState(), Name("idle"));
  // The idle state has a rotation track and no scale track, so the wobble's last value stays on
  // the object.
  EXPECT_FLOAT_EQ(enemy->transform().localScale().x, 1.5f) << "idle leaves the scale alone";
  scratch.steps(30);
  EXPECT_EQ(enemy->currentState(), Name("idle")) << "the trigger was used up";
}

// Copies share their template's states and transitions; where each is in them is its own, and
// the states outlive any one copy.
TEST_F(AnimatorTest, CopiesOfOneTemplateShareItsStatesButPlayOnTheirOwn) {
  Animator* first = animated(kEnemy);
  ASSERT_NE(first, nullptr);
  // The path the fixture gave to its first template, so further copies can be made from the one
  // that "first" came from.
  const SceneObject* original = scratch.engine().resources().loadTemplate("Anim/Thing0");
  ASSERT_NE(original, nullptr);
  Animator* second = scratch.world().instantiate(*original)->getComponent<Animator>();
  first->setTrigger("hit");
  scratch.steps(1);
  EXPECT_EQ(first->currentState(), Name("hit"));
  EXPECT_EQ(second->currentState(), Name("idle"));

  // The step after the destruction lets the world go on without the first copy before a third is
  // made. If the copies borrowed their states from the first one, the rest of this test would read
  // freed data.
  scratch.world().destroy(&first->object());
  scratch.steps(1);
  Animator* third = scratch.world().instantiate(*original)->getComponent<Animator>();
  second->setTrigger("hit");
  scratch.steps(1);
  EXPECT_EQ(second->currentState(), Name("hit"));
  EXPECT_EQ(third->currentState(), Name("idle"));
  scratch.steps(23);  // past the wobble, and a quarter turn for the new copy
  EXPECT_EQ(second->currentState(), Name("idle"));
  // The third copy has played 1 + 23 = 24 steps at 4 degrees each, which is 96. The second copy's
  // wobble needs 18 steps and is over by then.
  EXPECT_NEAR(third->transform().localEulerAngles().y, 96.0f, 1e-2f);
}

// A trigger that no transition can use yet is kept, not dropped. "Open" leads from "closed" alone,
// so it stays set through five steps in "open".
TEST_F(AnimatorTest, TriggerWaitsUntilTheAnimatorIsInAStateItLeadsFrom) {
  Animator* chest = animated(kChest);
  ASSERT_NE(chest, nullptr);
  chest->setTrigger("Open");
  scratch.steps(5);
  EXPECT_EQ(chest->currentState(), Name("open"));
  // Calling play changes the state at once, without a step. The waiting trigger is then taken on
  // the next step and leads back to "open".
  chest->play("closed");
  EXPECT_EQ(chest->currentState(), Name("closed"));
  scratch.steps(1);
  EXPECT_EQ(chest->currentState(), Name("open"));
}

// Switching the object off and on must clear both the state set by play and the trigger still
// waiting.
TEST_F(AnimatorTest, GoingLiveAgainStartsOverInTheEntryStateWithNoTriggerSet) {
  Animator* enemy = animated(kEnemy);
  ASSERT_NE(enemy, nullptr);
  enemy->play("hit");
  enemy->setTrigger("hit");
  enemy->object().setActive(false);
  enemy->object().setActive(true);
  EXPECT_EQ(enemy->currentState(), Name("idle"));
  // A trigger left over would be taken on this step, since the transition to "hit" starts from any
  // state.
  scratch.steps(1);
  EXPECT_EQ(enemy->currentState(), Name("idle"));
}

// With no entry state the current state is the empty name, and the object keeps its own position,
// although the first key of "open" has y at 1.
TEST_F(AnimatorTest, WithoutAnEntryStateNothingMovesUntilPlayed) {
  Animator* door = animated(
      R"({"type": "Animator", "states": [{"name": "open",
          "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 4, 0]}]}]})");
  ASSERT_NE(door, nullptr);
  scratch.steps(10);
  EXPECT_EQ(door->currentState(), Name());
  EXPECT_FALSE(door->isPlaying());
  EXPECT_EQ(door->transform().localPosition(), Vec3(0.0f));
  door->play("open");
  // The first keyframe is applied inside play itself, before any step.
  EXPECT_EQ(door->transform().localPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "posed at once";
  // One step more than the 90 that the one second state needs, so it surely reaches its end value.
  scratch.steps(91);
  EXPECT_FLOAT_EQ(door->transform().localPosition().y, 4.0f);
}

// Stands in for a renderer: the colour binding is how the render module lets animators tint.
class Tinted : public Component {
  KV_COMPONENT(Tinted)
 public:
  // Two entries, so that a test can tell whether the colour went to the asked index or to the
  // first one.
  Color colors[2] = {colors::white, colors::white};
};

TEST_F(AnimatorTest, ColourTrackDrivesTheBoundRendererMaterial) {
  // The binding is set by a static call and so would outlast this test. The destructor clears it,
  // also when a failed ASSERT returns from the test early.
  struct Binding {
    Binding() {
      // The first function finds the component to tint on the object; the pair after it reads and
      // writes one colour by index.
      Animator::setColorBinding(
          {[](SceneObject& object) -> Component* { return object.getComponent<Tinted>(); },
           {[](Component& target, int index) { return static_cast<Tinted&>(target).colors[index]; },
            [](Component& target, int index, const Color& color) {
              static_cast<Tinted&>(target).colors[index] = color;
            }}});
    }
    ~Binding() { Animator::setColorBinding({}); }
  } binding;
  // The keys use both accepted ways of writing a colour: a hex string and a list of four numbers.
  Animator* fader = animated(R"({"type": "Animator",
      "states": [{"name": "Fade", "colorIndex": 1,
                  "color": [{"time": 0, "value": "#ffffffff"}, {"time": 1, "value": [1, 0, 0, 0]}]}],
      "transitions": [{"from": "any", "trigger": "Fade", "to": "Fade"}]})");
  ASSERT_NE(fader, nullptr);
  const Tinted* tint = fader->object().addComponent<Tinted>();
  ASSERT_NE(tint, nullptr);
  fader->setTrigger("Fade");
  // The step that takes the trigger counts as the first, so 45 steps reach 0.5 of the one second
  // fade.
  scratch.steps(45);
  // The state's colorIndex is 1, so entry 0 must stay untouched.
  EXPECT_EQ(tint->colors[0], colors::white);
  EXPECT_NEAR(glm::distance(tint->colors[1], Color(1.0f, 0.5f, 0.5f, 0.5f)), 0.0f, 1e-4f)
      << "halfway from white to clear red";
}

// Each message begins with the path to the faulty place, with indexes from 0: in "times going
// back" the second key is at fault, hence scale[1].
TEST(AnimatorDataTest, MalformedDataIsReportedWhereItIs) {
  struct Case {
    const char* name;
    std::string animator;
    std::string expected;
  };
  // Wraps one track in an otherwise valid state, so that the track is the one thing wrong in the
  // data.
  const auto state = [](const std::string& body) {
    return R"({"type": "Animator", "states": [{"name": "a", )" + body + "}]}";
  };
  const std::vector<Case> cases = {
      {"misspelt key", state(R"("position": [{"time": 0, "valeu": [0, 0, 0]}])"),
       "components[0].states[0].position[0].valeu: unknown key"},
      {"missing value", state(R"("position": [{"time": 0}])"),
       "components[0].states[0].position[0]: a keyframe needs \"value\""},
      {"times going back",
       state(R"("scale": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}])"),
       "components[0].states[0].scale[1]: keyframe times must rise"},
      {"unknown ease", state(R"("rotation": [{"time": 0, "value": [0, 0, 0], "ease": "wobbly"}])"),
       "components[0].states[0].rotation[0].ease: unknown easing curve \"wobbly\""},
      {"colour that is not one", state(R"("color": [{"time": 0, "value": "red"}])"),
       "components[0].states[0].color[0].value: expected a colour"},
      {"state without a name", R"({"type": "Animator", "states": [{"loop": true}]})",
       "components[0].states[0]: an animator state needs \"name\""},
      {"transition without a target",
       R"({"type": "Animator", "transitions": [{"from": "any", "trigger": "x"}]})",
       "components[0].transitions[0]: an animator transition needs \"to\""},
  };
  for (const Case& c : cases) {
    // Set up before the engine so that what is logged during loading is caught.
    LogCapture log;
    // A new engine for each case, because templates are cached by path and all cases use
    // "Anim/Bad".
    ScratchEngine engine;
    engine.write("Anim/Bad.json", R"({"name": "Bad", "components": [)" + c.animator + "]}");
    engine.engine().resources().loadTemplate("Anim/Bad");
    bool found = false;
    // Looks through all the lines for the expected text, so a case may log other errors beside it.
    for (const std::string& line : log.errors())
      found |= line.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": got " << ::testing::PrintToString(log.errors());
  }
}

// Covers three kinds of unknown name: a transition's target, a state passed to play, and a trigger
// that no transition uses.
TEST_F(AnimatorTest, NamesThatLeadNowhereAreReportedOnce) {
  LogCapture log;
  Animator* enemy = animated(R"({"type": "Animator", "entry": "idle",
      "states": [{"name": "idle", "loop": true}],
      "transitions": [{"from": "idle", "trigger": "Appear", "to": "shown"}]})");
  ASSERT_NE(enemy, nullptr);
  // The missing target "shown" is reported while the animator is being made, before any step or
  // trigger.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("\"shown\""), std::string::npos) << log.errors()[0];
  // Three rounds with two wrong names each. Reporting them every time would bring the total to 7
  // errors; once per name gives 1 + 2 = 3.
  for (int i = 0; i < 3; ++i) {
    enemy->play("hit");
    enemy->setTrigger("Enable");
    scratch.steps(1);
  }
  ASSERT_EQ(log.errors().size(), 3u);
  EXPECT_NE(log.errors()[1].find("no state \"hit\""), std::string::npos) << log.errors()[1];
  EXPECT_NE(log.errors()[2].find("trigger \"Enable\""), std::string::npos) << log.errors()[2];
  // Asking for an unknown state leaves the current one playing.
  EXPECT_EQ(enemy->currentState(), Name("idle"));
}

}  // namespace
}  // namespace kv::test
