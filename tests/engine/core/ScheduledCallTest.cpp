/*
 * Checks the delayed and repeating calls that a behaviour schedules on its own methods. Caller's
 * methods write their name and the current frame number to the journal, so a text such as "ping2
 * ping6" gives both the order and the frame of each call. The tests advance the engine in equal
 * frames of kFrame seconds and vary the time scale, the behaviour's state and what gets cancelled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

using test::journal;

std::string joined() {
  std::string text;
  for (const std::string& line : journal()) text += (text.empty() ? "" : " ") + line;
  return text;
}

class Caller : public Behaviour {
  KV_BEHAVIOUR(Caller)
 public:
  void ping() { note("ping"); }
  void pong() { note("pong"); }
  void once() {
    note("once");
    // Cancels the repeating call from inside that very call, so its entry goes away while it is
    // being fired.
    cancelInvoke(&Caller::once);
  }
  void chain() {
    note("chain");
    invoke(&Caller::pong, 0.0f);
  }

 private:
  static void note(const char* what) {
    journal().push_back(what + std::to_string(Time::frameCount()));
  }
};

// Frames of 1/16 s, so that the times below add up exactly.
constexpr double kFrame = 0.0625;

struct ScheduledCalls : test::EngineFixture {
  // Member initialisers run after the EngineFixture base is constructed, which is what makes
  // world() usable here.
  Caller* caller = world().createObject("Caller")->addComponent<Caller>();
};

TEST_F(ScheduledCalls, FireOnScaledTime) {
  struct Case {
    const char* name;
    std::function<void(Caller&)> schedule;
    int frames;
    const char* expected;
  };
  // A delay of 0.25 s is four frames of 1/16 s, giving ping4. A first delay of 0.125 s with a
  // repeat of 0.25 s falls on frames 2, 6 and 10.
  const Case cases[] = {
      {"delayed", [](Caller& c) { c.invoke(&Caller::ping, 0.25f); }, 6, "ping4"},
      {"no delay", [](Caller& c) { c.invoke(&Caller::ping, 0.0f); }, 2, "ping1"},
      {"repeating", [](Caller& c) { c.invokeRepeating(&Caller::ping, 0.125f, 0.25f); }, 10,
       "ping2 ping6 ping10"},
      {"two methods",
       [](Caller& c) {
         // Both calls are due at the same moment and must fire in the order they were scheduled,
         // so pong goes first.
         c.invoke(&Caller::pong, 0.125f);
         c.invoke(&Caller::ping, 0.125f);
       },
       3, "pong2 ping2"},
      {"cancelling itself", [](Caller& c) { c.invokeRepeating(&Caller::once, 0.0f, 0.0625f); }, 4,
       "once1"},
      // A call scheduled while calls fire waits for a later frame.
      {"scheduling another", [](Caller& c) { c.invoke(&Caller::chain, 0.0f); }, 3, "chain1 pong2"},
  };
  for (const Case& c : cases) {
    journal().clear();
    // The cases share one caller, and a repeating call from an earlier case would otherwise fire
    // in the next one.
    caller->cancelAllInvokes();
    const std::uint64_t firstFrame = Time::frameCount();
    c.schedule(*caller);
    frames(c.frames, kFrame);
    // Frame numbers relative to the case's first frame.
    std::string relative;
    for (const std::string& line : journal()) {
      // The first digit splits name from frame number, so the noted names must hold no digits. The
      // second case starts after six frames, and its "ping7" becomes "ping1".
      const std::size_t digits = line.find_first_of("0123456789");
      const auto frame = std::stoull(line.substr(digits)) - firstFrame;
      relative += (relative.empty() ? "" : " ") + line.substr(0, digits) + std::to_string(frame);
    }
    EXPECT_EQ(relative, c.expected) << c.name;
  }
}

TEST_F(ScheduledCalls, HoldWhileTheClockIsStopped) {
  caller->invoke(&Caller::ping, 0.125f);
  Time::setTimeScale(0.0f);
  frames(10, kFrame);
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(caller->isInvoking(&Caller::ping));
  Time::setTimeScale(1.0f);
  frames(2, kFrame);
  // The ten stopped frames are counted but add no scaled time. The 0.125 s delay then takes two
  // running frames, which makes it frame 12.
  EXPECT_EQ(joined(), "ping12");
  EXPECT_FALSE(caller->isInvoking(&Caller::ping));
}

TEST_F(ScheduledCalls, KeepFiringWhileTheObjectIsInactiveOrTheBehaviourDisabled) {
  caller->invokeRepeating(&Caller::ping, 0.0625f, 0.0625f);
  caller->setEnabled(false);
  frame(kFrame);
  caller->object().setActive(false);
  frame(kFrame);
  EXPECT_EQ(joined(), "ping1 ping2");
}

TEST_F(ScheduledCalls, NeverFireOnceTheBehaviourIsDestroyed) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "behaviour destroyed");
    journal().clear();
    auto* doomed = world().createObject("Doomed")->addComponent<Caller>();
    doomed->invokeRepeating(&Caller::ping, 0.0625f, 0.0625f);
    // Due only in the eighth frame, so a one-shot call is still waiting beside the repeating one
    // when the behaviour is destroyed.
    doomed->invoke(&Caller::pong, 0.5f);
    frame(kFrame);
    EXPECT_EQ(journal().size(), 1u);
    if (wholeObject) {
      world().destroy(&doomed->object());
    } else {
      world().destroy(doomed);
    }
    world().endFrame();
    journal().clear();
    frames(10, kFrame);
    EXPECT_TRUE(journal().empty());
    // The calls must be dropped altogether, not merely skipped. The count is for the whole world,
    // and the fixture's own caller has nothing scheduled here.
    EXPECT_EQ(world().calls().pendingCount(), 0u);
  }
}

TEST_F(ScheduledCalls, CancelOneMethodOrAll) {
  caller->invokeRepeating(&Caller::ping, 0.0f, 0.0625f);
  caller->invokeRepeating(&Caller::pong, 0.0f, 0.0625f);
  auto* neighbour = world().createObject("Neighbour")->addComponent<Caller>();
  neighbour->invoke(&Caller::ping, 0.125f);
  frame(kFrame);
  caller->cancelInvoke(&Caller::ping);
  EXPECT_FALSE(caller->isInvoking(&Caller::ping));
  EXPECT_TRUE(caller->isInvoking(&Caller::pong));
  EXPECT_TRUE(neighbour->isInvoking(&Caller::ping)) << "cancelling is per behaviour";
  frame(kFrame);
  caller->cancelAllInvokes();
  EXPECT_FALSE(caller->isInvoking(&Caller::pong));
  frame(kFrame);
  // Frame 1 fires both repeats. Frame 2 fires the remaining pong and the neighbour's ping, due
  // after 0.125 s. Frame 3 adds nothing, as everything left was cancelled.
  EXPECT_EQ(joined(), "ping1 pong1 pong2 ping2");
}

}  // namespace
}  // namespace kv
