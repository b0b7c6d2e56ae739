#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HookList.h"

namespace kv {
namespace {

std::vector<Behaviour*> visit(HookList& list) {
  std::vector<Behaviour*> visited;
  list.run([&visited](Behaviour& behaviour) { visited.push_back(&behaviour); });
  return visited;
}

// Fixed updates do not run while the time scale is 0, yet objects keep coming and going.
TEST(HookList, BehavioursComingAndGoingWithoutPassesDoNotPileUp) {
  HookList list(0);
  Behaviour staying;
  list.add(staying);
  for (int i = 0; i < 1000; ++i) {
    Behaviour passing;
    list.add(passing);
    list.remove(passing);
  }
  EXPECT_LE(list.size(), 2u);
  EXPECT_EQ(visit(list), std::vector<Behaviour*>{&staying});
}

TEST(HookList, ChangesDuringAPassKeepTheirOrderInTheNext) {
  HookList list(1);
  Behaviour first, second, third, late;
  list.add(first);
  list.add(second);
  list.add(third);
  std::vector<Behaviour*> visited;
  list.run([&](Behaviour& behaviour) {
    visited.push_back(&behaviour);
    if (&behaviour == &first) {
      // Leaves and comes back: not visited again in this pass, last in the next.
      list.remove(second);
      list.add(second);
      list.add(late);
    }
  });
  EXPECT_EQ(visited, (std::vector<Behaviour*>{&first, &third}));
  EXPECT_EQ(visit(list), (std::vector<Behaviour*>{&first, &third, &second, &late}));
}

}  // namespace
}  // namespace kv
