/*
 * Pins down when hooks run by letting recorders write each call to a shared journal and comparing
 * it with an expected list. The registry test comes first and checks which hooks each type is
 * known to define. Two scenario tables then use the same struct and comparison: HookOrder makes
 * its changes between passes, HookChanges from inside a running hook. The journal outlives a
 * single test, so the fixture clears it on construction and scenarios clear it again after setup
 * they don't want compared. The focus test needs no journal and uses a World of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/core/Journal.h"

namespace kv {
namespace {

using test::addRecorder;
using test::journal;
using test::Lines;
using test::Recorder;

// Its empty body still counts: the registry records that a type overrides a hook, whatever the
// hook does.
class UpdateOnly : public Behaviour {
  KV_BEHAVIOUR(UpdateOnly)
  void update() override {}
};

class StartAndLate : public Behaviour {
  KV_BEHAVIOUR(StartAndLate)
  void start() override {}
  void lateUpdate() override {}
};

// Inherits UpdateOnly's update and adds a hook of its own.
class UpdateAndDestroy : public UpdateOnly {
  KV_BEHAVIOUR(UpdateAndDestroy)
  void onDestroy() override {}
};

// Derives from Component and not from Behaviour, so its expected mask is 0.
class Plain : public Component {
  KV_COMPONENT(Plain)
};

// Relies on each Hook being a bit of its own, so that or-ing them loses nothing; an empty list
// gives 0.
constexpr HookMask mask(std::initializer_list<Hook> hooks) {
  HookMask bits = 0;
  for (Hook hook : hooks) bits |= static_cast<HookMask>(hook);
  return bits;
}

TEST(TypeRegistry, RecordsOnlyTheHooksATypeDefines) {
  struct Case {
    const ComponentType& type;
    const char* name;
    HookMask hooks;
  };
  const Case cases[] = {
      {componentType<UpdateOnly>(), "UpdateOnly", mask({Hook::Update})},
      {componentType<StartAndLate>(), "StartAndLate", mask({Hook::Start, Hook::LateUpdate})},
      {componentType<UpdateAndDestroy>(), "UpdateAndDestroy",
       mask({Hook::Update, Hook::OnDestroy})},
      {componentType<Plain>(), "Plain", 0},
      {componentType<Recorder>(), "Recorder",
       mask({Hook::Awake, Hook::OnEnable, Hook::Start, Hook::FixedUpdate, Hook::Update,
             Hook::LateUpdate, Hook::OnDisable, Hook::OnDestroy})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.hooks, c.hooks) << c.name;
    EXPECT_EQ(c.type.name, Name(c.name));
    // Compares addresses, since the lookup by name must lead to the one registered type and not to
    // an equal copy.
    EXPECT_EQ(TypeRegistry::instance().find(Name(c.name)), &c.type) << c.name;
  }
}

// ---- hook order: one scenario, the journal it must produce ------------------------------

struct HookScenario {
  const char* name;
  // Runs the scenario; `frame` runs one frame of exactly one fixed step.
  std::function<void(World& world, const std::function<void()>& frame)> run;
  // The complete journal when run returns, so one extra or missing hook fails the scenario. Hooks
  // that run as the fixture is torn down come after the comparison.
  Lines expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the name when a scenario fails;
// without it the parameter would be printed as raw bytes.
void PrintTo(const HookScenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

// EngineFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HookOrder : public test::EngineFixture, public ::testing::WithParamInterface<HookScenario> {};

TEST_P(HookOrder, JournalMatches) {
  GetParam().run(world(), [this] { frame(); });
  EXPECT_EQ(journal(), GetParam().expected);
}

// A parent "P" with children "C1" (with child "G") and "C2", each with a recorder named
// like its object.
SceneObject* makeFamily(World& world) {
  SceneObject* p = world.createObject("P");
  SceneObject* c1 = world.createObject("C1");
  SceneObject* g = world.createObject("G");
  SceneObject* c2 = world.createObject("C2");
  c1->transform().setParent(&p->transform());
  g->transform().setParent(&c1->transform());
  c2->transform().setParent(&p->transform());
  for (SceneObject* o : {p, c1, g, c2}) addRecorder(*o, o->name().str());
  // Drops the awake and enable entries of the setup. No frame has run yet, so none of the four has
  // started.
  journal().clear();
  return p;
}

// Each frame holds one fixed step, so a running recorder adds fixed, update and late per frame,
// with start once before the first of them.
const HookScenario kHookScenarios[] = {
    {"CreatedActive",
     [](World& world, auto& frame) {
       addRecorder(*world.createObject("A"), "a");
       // Awake and enable already ran inside addRecorder. This frame adds start, and the second
       // one shows that start isn't repeated.
       frame();
       frame();
     },
     {"a.awake", "a.enable", "a.start", "a.fixed", "a.update", "a.late", "a.fixed", "a.update",
      "a.late"}},
    {"CreatedInactiveAwakesAtItsFirstActivation",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       object->setActive(false);
       addRecorder(*object, "a");
       frame();
       // Marks the moment in the journal: being first in the expected list, it proves that the
       // frame before ran no hook, not even awake.
       journal().push_back("activate");
       object->setActive(true);
       frame();
     },
     {"activate", "a.awake", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}},
    {"ChildOfAnInactiveParentAwakesWhenTheParentActivates",
     [](World& world, auto&) {
       SceneObject* parent = world.createObject("P");
       parent->setActive(false);
       SceneObject* child = world.createObject("C");
       child->transform().setParent(&parent->transform());
       addRecorder(*parent, "p");
       addRecorder(*child, "c");
       journal().push_back("activate");
       // Each object gets awake and enable together before the walk moves on to its child, so
       // p.enable comes before c.awake.
       parent->setActive(true);
     },
     {"activate", "p.awake", "p.enable", "c.awake", "c.enable"}},
    {"DisabledBehaviourAwakesButNeitherEnablesNorStartsUntilEnabled",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       object->setActive(false);
       Recorder* recorder = addRecorder(*object, "a");
       // Must happen while the object is inactive; on an active one, enable would already have run
       // along with awake.
       recorder->setEnabled(false);
       object->setActive(true);
       frame();
       journal().push_back("enable");
       recorder->setEnabled(true);
       frame();
     },
     {"a.awake", "enable", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}},
    {"DeactivatingAndReactivatingNeitherAwakesNorStartsAgain",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       addRecorder(*object, "a");
       frame();
       journal().clear();
       object->setActive(false);
       // Adds nothing while the object is inactive, so a.disable is followed directly by a.enable.
       frame();
       object->setActive(true);
       frame();
     },
     {"a.disable", "a.enable", "a.fixed", "a.update", "a.late"}},
    {"DisablingTheBehaviourStopsItsFrameHooks",
     [](World& world, auto& frame) {
       Recorder* recorder = addRecorder(*world.createObject("A"), "a");
       frame();
       journal().clear();
       recorder->setEnabled(false);
       frame();
       recorder->setEnabled(false);  // no change, no hook
     },
     {"a.disable"}},
    {"DestroyedObjectRunsItsFrameAndThenDisableAndDestroy",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       addRecorder(*object, "a");
       frame();
       journal().clear();
       // Only marks the object. The next frame still runs its three hooks and then disables and
       // destroys it at the end; the second frame shows that nothing follows.
       world.destroy(object);
       frame();
       frame();
     },
     {"a.fixed", "a.update", "a.late", "a.disable", "a.destroy"}},
    {"DestroyedInactiveObjectOnlyGetsOnDestroy",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       addRecorder(*object, "a");
       object->setActive(false);
       // Removes the a.disable that deactivating caused, which leaves a.destroy to show that
       // disable isn't sent twice.
       journal().clear();
       world.destroy(object);
       frame();
     },
     {"a.destroy"}},
    {"DestroyedObjectThatNeverWasActiveGetsNoHooks",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       object->setActive(false);
       addRecorder(*object, "a");
       // The recorder never awoke, so it isn't sent onDestroy either: that hook is paired with
       // awake.
       world.destroy(object);
       frame();
     },
     {}},
    {"DestroyingOneComponentLeavesTheOthersRunning",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       addRecorder(*object, "a");
       Recorder* b = addRecorder(*object, "b");
       frame();
       journal().clear();
       // b keeps its turn after a in all three passes of the coming frame before it goes.
       world.destroy(b);
       frame();
       frame();
     },
     {"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "b.disable", "b.destroy",
      "a.fixed", "a.update", "a.late"}},
    {"DeactivatingAParentDisablesTheHierarchyDepthFirst",
     [](World& world, auto&) { makeFamily(world)->setActive(false); },
     {"P.disable", "C1.disable", "G.disable", "C2.disable"}},
    {"ActivatingAParentEnablesTheHierarchyDepthFirstSkippingInactiveChildren",
     [](World& world, auto&) {
       SceneObject* p = makeFamily(world);
       // C1 now has its own inactive flag, which activating P doesn't change, so C1 and G below it
       // are both passed over.
       p->transform().find("C1")->object().setActive(false);
       p->setActive(false);
       journal().clear();
       p->setActive(true);
     },
     {"P.enable", "C2.enable"}},
    {"DestroyingAParentDisablesThenDestroysTheHierarchyDepthFirst",
     [](World& world, auto&) {
       world.destroy(makeFamily(world));
       // Ends the frame without running any pass, so no start or update appears. The whole family
       // is disabled before the first destroy hook runs.
       world.endFrame();
     },
     {"P.disable", "C1.disable", "G.disable", "C2.disable", "P.destroy", "C1.destroy", "G.destroy",
      "C2.destroy"}},
    {"ReparentingUnderAnInactiveParentDisables",
     [](World& world, auto&) {
       SceneObject* parent = world.createObject("P");
       parent->setActive(false);
       SceneObject* child = world.createObject("C");
       addRecorder(*child, "c");
       // The child's own active flag stays on throughout. It is disabled because of its parent and
       // enabled again as soon as it becomes a root.
       child->transform().setParent(&parent->transform());
       child->transform().setParent(nullptr);
     },
     {"c.awake", "c.enable", "c.disable", "c.enable"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, HookOrder, ::testing::ValuesIn(kHookScenarios),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- changes made by a hook during a pass ----------------------------------------------
// Additions join from the next pass; removals take effect at once.

class HookChanges : public test::EngineFixture,
                    public ::testing::WithParamInterface<HookScenario> {};

TEST_P(HookChanges, JournalMatches) {
  GetParam().run(world(), [this] { frame(); });
  EXPECT_EQ(journal(), GetParam().expected);
}

// Two objects "A" and "B" with recorders "a" and "b"; `onAUpdate` runs in a's first update.
std::function<void(World&, const std::function<void()>&)> duringAUpdate(
    std::function<void(World& world, Recorder& b)> onAUpdate) {
  // Captures the callback by value, because the scenario table keeps this closure long after
  // duringAUpdate has returned.
  return [onAUpdate](World& world, const std::function<void()>& frame) {
    Recorder* a = addRecorder(*world.createObject("A"), "a");
    Recorder* b = addRecorder(*world.createObject("B"), "b");
    frame();
    journal().clear();
    bool done = false;
    // The closure has its own copy of done, which is why it is mutable, and it acts on the first
    // update only. b is therefore not touched again in later frames, when a scenario may have
    // destroyed it.
    a->action = [&world, b, onAUpdate, done](Recorder&, const std::string& hook) mutable {
      if (hook != "update" || done) return;
      done = true;
      onAUpdate(world, *b);
    };
    // The first frame shows what the change does to the pass under way, the second what remains
    // afterwards.
    frame();
    frame();
  };
}

const HookScenario kChangeScenarios[] = {
    {"AddedComponentAwakesAtOnceAndUpdatesFromTheNextPass",
     duringAUpdate([](World& world, Recorder&) { addRecorder(*world.find("A"), "c"); }),
     {"a.fixed", "b.fixed", "a.update", "c.awake", "c.enable", "b.update", "c.start", "a.late",
      "b.late", "c.late", "a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update",
      "a.late", "b.late", "c.late"}},
    {"DisablingALaterBehaviourSkipsItAtOnce",
     duringAUpdate([](World&, Recorder& b) { b.setEnabled(false); }),
     {"a.fixed", "b.fixed", "a.update", "b.disable", "a.late", "a.fixed", "a.update", "a.late"}},
    {"DeactivatingALaterObjectSkipsItAtOnce",
     duringAUpdate([](World&, Recorder& b) { b.object().setActive(false); }),
     {"a.fixed", "b.fixed", "a.update", "b.disable", "a.late", "a.fixed", "a.update", "a.late"}},
    {"ReenablingInTheSamePassJoinsFromTheNextPass",
     duringAUpdate([](World&, Recorder& b) {
       b.setEnabled(false);
       // Enabling b again doesn't restore its place in the running update pass, so b.update is
       // missing from this frame while b.late is there. Start isn't repeated.
       b.setEnabled(true);
     }),
     {"a.fixed", "b.fixed", "a.update", "b.disable", "b.enable", "a.late", "b.late", "a.fixed",
      "b.fixed", "a.update", "b.update", "a.late", "b.late"}},
    {"DestroyingALaterBehaviourTakesEffectAtTheEndOfTheFrame",
     duringAUpdate([](World& world, Recorder& b) { world.destroy(&b); }),
     {"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "b.disable", "b.destroy",
      "a.fixed", "a.update", "a.late"}},
    {"ActivatingAnObjectDuringAPassJoinsFromTheNextPass",
     duringAUpdate([](World& world, Recorder&) {
       SceneObject* c = world.createObject("C");
       // Keeps the recorder dormant when it is added, so awake and enable come from the activation
       // two lines down.
       c->setActive(false);
       addRecorder(*c, "c");
       c->setActive(true);
     }),
     {"a.fixed", "b.fixed", "a.update", "c.awake", "c.enable", "b.update", "c.start", "a.late",
      "b.late", "c.late", "a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update",
      "a.late", "b.late", "c.late"}},
    {"AwakeAddingAComponentToItsOwnObject",
     [](World& world, auto&) {
       SceneObject* object = world.createObject("A");
       // Lets the action be set before awake runs; on an active object addRecorder would already
       // have awoken the recorder.
       object->setActive(false);
       Recorder* a = addRecorder(*object, "a");
       a->action = [](Recorder& self, const std::string& hook) {
         // The new recorder has no action of its own, so this doesn't repeat. It awakes and
         // enables within a's awake, ahead of a.enable.
         if (hook == "awake") addRecorder(self.object(), "added");
       };
       object->setActive(true);
     },
     {"a.awake", "added.awake", "added.enable", "a.enable"}},
    {"EnableDeactivatingAChildKeepsItDormant",
     [](World& world, auto&) {
       SceneObject* p = makeFamily(world);
       p->setActive(false);
       auto* recorder = p->getComponent<Recorder>();
       recorder->action = [](Recorder& self, const std::string& hook) {
         // P's hook runs before the walk reaches the children, so C1 and G are skipped. They were
         // not enabled again yet, and so get no disable either.
         if (hook == "enable") self.transform().find("C1")->object().setActive(false);
       };
       journal().clear();
       p->setActive(true);
     },
     {"P.enable", "C2.enable"}},
    {"OnDestroyAddingComponentsToItsDyingObject",
     [](World& world, auto& frame) {
       SceneObject* object = world.createObject("A");
       Recorder* a = addRecorder(*object, "a");
       addRecorder(*object, "b");
       a->action = [](Recorder& self, const std::string& hook) {
         // Both hooks add recorders, yet no "late" name is in the expected journal: components
         // added to a dying object must never awake.
         if (hook != "disable" && hook != "destroy") return;
         // Enough additions to move the component list while it is being walked.
         for (int i = 0; i < 8; ++i) addRecorder(self.object(), "late" + std::to_string(i));
       };
       journal().clear();
       world.destroy(object);
       frame();
     },
     {"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late",
      "a.disable", "b.disable", "a.destroy", "b.destroy"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, HookChanges, ::testing::ValuesIn(kChangeScenarios),
                         [](const auto& test) { return std::string(test.param.name); });

// Losing focus typically brings up a pause screen: the hook makes objects.
class FocusListener : public Behaviour {
  KV_BEHAVIOUR(FocusListener)
 public:
  std::vector<bool> heard;

 private:
  void onApplicationFocus(bool focused) override {
    heard.push_back(focused);
    // If new listeners heard the focus change under way, each would make 16 more and the dispatch
    // would not end.
    for (int i = 0; i < 16; ++i) world().createObject("PauseScreen")->addComponent<FocusListener>();
  }
};

TEST(ApplicationFocus, ReachesLiveListenersOnlyAndObjectsMadeMeanwhileWaitForTheNextOne) {
  World world;
  auto* listener = world.createObject("Listener")->addComponent<FocusListener>();
  auto* disabled = world.createObject("Disabled")->addComponent<FocusListener>();
  disabled->setEnabled(false);
  world.dispatchApplicationFocus(false);
  EXPECT_EQ(listener->heard, std::vector<bool>{false});
  EXPECT_TRUE(disabled->heard.empty());
  std::vector<FocusListener*> all;
  world.findObjectsOfType(all);
  // Two made by the test and 16 by the one enabled listener; the disabled one heard nothing and
  // made none.
  ASSERT_EQ(all.size(), 18u);
  EXPECT_TRUE(all.back()->heard.empty());
  // Creates further listeners, but all still holds the earlier 18, so its last element is one made
  // during the first dispatch and now hears its first change.
  world.dispatchApplicationFocus(true);
  EXPECT_EQ(listener->heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(all.back()->heard, std::vector<bool>{true});
}

}  // namespace
}  // namespace kv
