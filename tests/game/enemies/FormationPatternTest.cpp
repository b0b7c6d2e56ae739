/*
 * Checks how grid and V formations fill their slots: the type each slot gets, where members stand,
 * which level list they come from and what happens when the pool runs dry. Most cases build a
 * formation from a JSON component and compare its members in slot order. Because the pool hands
 * out new types in turn, the names alone show whether a slot asked for any type or for a copy of
 * an earlier member. Formations are released between cases that share a pool, so that the next one
 * starts from free copies.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/enemies/GridFormation.h"
#include "game/enemies/VFormation.h"
#include "tests/game/enemies/FormationFixture.h"

namespace game::test {
namespace {

using Names = std::vector<std::string>;

// One row of the table. grid selects the class to build and has to agree with the type named in
// component; members lists the expected names in slot order, and what labels a failure.
struct PatternCase {
  const char* what;
  bool grid;
  const char* component;
  Names members;
};

// Which type each slot gets. Requests for any type hand out "T0", "T1", ... in turn, so a
// name seen for the first time is a request for any type and a repeated name is a copy.
const PatternCase kPatterns[] = {
    {"grid 2x3 homogenous",
     true,
     R"({ "type": "GridFormation", "enemyPattern": "Homogenous", "enemyRows": 2, "enemyColumns": 3 })",
     {"T0", "T0", "T0", "T0", "T0", "T0"}},
    {"grid 2x2 random",
     true,
     R"({ "type": "GridFormation", "enemyPattern": "Random", "enemyRows": 2, "enemyColumns": 2 })",
     {"T0", "T1", "T2", "T3"}},
    {"grid 4x3 cycle rows, var 3: rows cycle through three types, row 3 starts again",
     true,
     R"({ "type": "GridFormation", "enemyPattern": "CycleRows", "enemyVariation": 3,
         "enemyRows": 4, "enemyColumns": 3 })",
     {"T0", "T0", "T0", "T1", "T1", "T1", "T2", "T2", "T2", "T0", "T0", "T0"}},
    {"grid 2x4 cycle columns, var 2",
     true,
     R"({ "type": "GridFormation", "enemyPattern": "CycleColumns", "enemyVariation": 2,
         "enemyRows": 2, "enemyColumns": 4 })",
     {"T0", "T1", "T0", "T1", "T0", "T1", "T0", "T1"}},
    {"grid 3x3 checkerboard, var 2: two types alternate diagonally",
     true,
     R"({ "type": "GridFormation", "enemyPattern": "Checkerboard", "enemyVariation": 2,
         "enemyRows": 3, "enemyColumns": 3 })",
     {"T0", "T1", "T0", "T1", "T0", "T1", "T0", "T1", "T0"}},
    {"V of 5 homogenous",
     false,
     R"({ "type": "VFormation", "enemyPattern": "Homogenous", "totalEnemies": 5 })",
     {"T0", "T0", "T0", "T0", "T0"}},
    {"V of 7 cycle rows, var 3: pairs share a type, the tip's type comes back",
     false,
     R"({ "type": "VFormation", "enemyPattern": "CycleRows", "enemyVariation": 3, "totalEnemies": 7 })",
     {"T0", "T1", "T1", "T2", "T2", "T0", "T0"}},
    // The column patterns of a V copy the member at entry j = d mod (list length) of the cycle
    // list only while j is below the number of members so far, so the first turn round the
    // list asks for new types and the copies begin on the second.
    {"V of 7 cycle columns, var 3",
     false,
     R"({ "type": "VFormation", "enemyPattern": "CycleColumns", "enemyVariation": 3, "totalEnemies": 7 })",
     {"T0", "T1", "T2", "T3", "T4", "T5", "T0"}},
    {"V of 7 checkerboard, var 2: as cycle columns",
     false,
     R"({ "type": "VFormation", "enemyPattern": "Checkerboard", "enemyVariation": 2, "totalEnemies": 7 })",
     {"T0", "T1", "T2", "T3", "T0", "T1", "T1"}},
};

TEST_F(FormationFixture, EachPatternGivesItsSlotsTheirTypes) {
  // Nine is more than the longest run of new types in the table, T0 to T5 in the V with cycle
  // columns.
  spawnPoint("Air Enemy Spawn Point", 9);
  for (const PatternCase& c : kPatterns) {
    // The cast gives both branches of the conditional a common type; GridFormation and VFormation
    // references would not combine without it.
    EnemyFormation& formation =
        c.grid ? static_cast<EnemyFormation&>(makeFormation<GridFormation>(c.component))
               : makeFormation<VFormation>(c.component);
    // Two rows traced. In the 3x3 checkerboard the type is (row + column) mod 2, so row 1 reads
    // T1, T0, T1. In the V of 7 with variation 2 the cycle list is 0, 1, 1, 0: members 0 to 3 ask
    // for new types, then members 4, 5 and 6 use entries 0, 1 and 2 and copy members 0, 1 and 1.
    EXPECT_EQ(memberNames(formation), c.members) << c.what;
    // Needed before the next row, whose expected names begin at T0 again.
    release(formation);
  }
}

// With variation 3 the first three slots ask for new types and the other six repeat one of those
// at random. The exact sequence is therefore not fixed, and ten rounds check the rule instead.
TEST_F(FormationFixture, ARandomVFixesItsFirstTypesAndRepeatsOnlyThose) {
  spawnPoint("Air Enemy Spawn Point", 9);
  for (int round = 0; round < 10; ++round) {
    auto& formation = makeFormation<VFormation>(
        R"({ "type": "VFormation", "enemyPattern": "Random", "enemyVariation": 3, "totalEnemies": 9 })");
    const Names names = memberNames(formation);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"T0", "T1", "T2"}));
    for (std::size_t d = 3; d < names.size(); ++d) {
      EXPECT_TRUE(names[d] == "T0" || names[d] == "T1" || names[d] == "T2") << names[d];
    }
    release(formation);
  }
}

TEST_F(FormationFixture, TheVCycleListMirrorsTheTypes) {
  spawnPoint("Air Enemy Spawn Point", 1);
  // For a variation v above 1 the list counts up from 0 to v - 1 and back down, with the top value
  // twice: 3 gives 0, 1, 2, 2, 1, 0, which is 2v entries. Variation 1 gives a single 0, not two.
  const std::pair<int, std::vector<int>> cases[] = {
      {1, {0}}, {2, {0, 1, 1, 0}}, {3, {0, 1, 2, 2, 1, 0}}, {4, {0, 1, 2, 3, 3, 2, 1, 0}}};
  for (const auto& [variation, expected] : cases) {
    auto& formation = makeFormation<VFormation>(R"({ "type": "VFormation", "totalEnemies": 1 })");
    // The variation is set directly and the list rebuilt by hand, so the one member already made
    // plays no part in the result.
    formation.enemyVariation = static_cast<std::uint16_t>(variation);
    formation.CreateCycleColumnsPatternIndices();
    // Copied into a vector of int so that it can be compared with the expected list whatever
    // container the formation uses.
    const std::vector<int> indices(formation.enemyPatternIndices.begin(),
                                   formation.enemyPatternIndices.end());
    EXPECT_EQ(indices, expected) << "variation " << variation;
  }
}

TEST_F(FormationFixture, TheFirstMemberComesFromTheEasiestListWhateverTheLevel) {
  startRun();
  // Set before the formations are made, because they take their level from the run, as the check
  // on homogenous.level shows.
  runtime->currentLevel = "Level3";
  writeTemplate("Enemies/Easy", enemyJson("Easy", "Level1"));
  writeTemplate("Enemies/Hard", enemyJson("Hard", "Level3"));
  // One type per level, so a member's name tells which level list served the request.
  poolAt("Air Enemy Spawn Point", {"Enemies/Easy", "Enemies/Hard"});
  auto& homogenous = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyPattern": "Homogenous", "enemyRows": 2, "enemyColumns": 3 })");
  // Only the first slot asks the easiest list; the other five copy what it got, which makes six
  // Easy members in a Level3 run.
  EXPECT_EQ(memberNames(homogenous), Names(6, "Easy"));
  EXPECT_EQ(homogenous.level, "Level3");
  release(homogenous);
  // A V's tip is asked for under the run's level.
  auto& v = makeFormation<VFormation>(
      R"({ "type": "VFormation", "enemyPattern": "Homogenous", "totalEnemies": 3 })");
  EXPECT_EQ(memberNames(v), Names(3, "Hard"));
}

TEST_F(FormationFixture, MembersStandInTheirSlotsAtHalfScale) {
  spawnPoint("Air Enemy Spawn Point", 1);
  auto& grid = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyRows": 2, "enemyColumns": 3 })");
  // Rows step 2.5 along x, and columns step 2.5 along z, centred on the formation: with three
  // columns z is (column - 1) * 2.5. Member 5 is row 1, column 2, so it stands at (2.5, 0, 2.5).
  const kv::Vec3 gridSlots[] = {{0, 0, -2.5f},    {0, 0, 0},    {0, 0, 2.5f},
                                {2.5f, 0, -2.5f}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}};
  ASSERT_EQ(grid.enemies.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const kv::Transform& member = grid.enemies[i]->transform();
    EXPECT_LT(glm::distance(member.localPosition(), gridSlots[i]), 1e-5f) << "grid member " << i;
    EXPECT_EQ(member.localScale(), kv::Vec3(0.5f));
    // The positions above are local, so they only mean slots if the formation is the parent.
    EXPECT_EQ(member.parent(), &grid.transform());
  }
  release(grid);
  auto& v = makeFormation<VFormation>(R"({ "type": "VFormation", "totalEnemies": 5 })");
  // The tip, then pairs 1.5 further back: odd members on the negative side.
  const kv::Vec3 vSlots[] = {{0, 0, 0}, {1.5f, 0, -2.5f}, {1.5f, 0, 2.5f}, {3, 0, -5}, {3, 0, 5}};
  ASSERT_EQ(v.enemies.size(), 5u);
  // Member d belongs to pair (d + 1) / 2, rounded down, which sets both offsets: member 3 is in
  // pair 2, at x = 2 * 1.5 = 3 and z = -2 * 2.5 = -5.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_LT(glm::distance(v.enemies[i]->transform().localPosition(), vSlots[i]), 1e-5f)
        << "V member " << i;
  }
}

TEST_F(FormationFixture, AnEmptyPoolLeavesSlotsEmptyAndTheEntryStillCompletes) {
  ObjectPooler& pool = spawnPoint("Air Enemy Spawn Point", 2);
  // With growth on, the pool would build the missing copies and no slot would stay empty.
  pool.willGrow = false;
  // Two copies only: each column's first member, and no copies of them.
  auto& grid = makeFormation<GridFormation>(
      R"({ "type": "GridFormation", "enemyPattern": "CycleColumns", "enemyVariation": 2,
          "enemyRows": 2, "enemyColumns": 3 })");
  EXPECT_EQ(memberNames(grid), (Names{"T0", "T1"}));
  // The count matches the two members that exist, not the six slots; an entry that waited for six
  // would not complete.
  EXPECT_EQ(grid.enterCompleteCount, 2);
}

}  // namespace
}  // namespace game::test
