/*
 * Drives the wall creator through a small combat scene and checks when a wall starts, how its
 * pieces are spaced and how its caps are aligned. SetUp writes four piece templates and spawns a
 * stage and a spawn point holding both the pool and the creator. A test then moves the stage to
 * choose the progress, sets the coin or the building flag, steps frames and looks at the pieces
 * that are active in the world. Progress has to be set before the frame that is meant to react to
 * it. The building flag is a static of the creator, while the coin belongs to the instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "game/stage/WallObstacleCreator.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using kv::SceneObject;

// Repeats the x of the spawn point's position in the SetUp JSON; change both together, or the
// position checks fail.
constexpr float kCreatorX = 24.0f;

// Scene shared by the wall tests: a stage whose position encodes progress, and a spawn point that
// lays pieces from its own pool.
class WallTest : public test::CombatFixture {
 protected:
  void SetUp() override {
    // With this setting at 0 the coin flip clears both the coin and the building flag, so the
    // tests start with the guide seen.
    kv::Settings::setInt("HasSeenGuide", 1);
    // The stage's renderer is 40 wide, so stage progress is 10 - its x.
    stage = spawn(R"({ "name": "Stage", "position": [60, 0, 0], "components": [
        { "type": "SpriteRenderer", "size": [40, 1] } ] })");
    stage->setName("Stage");
    // Writes one template under Walls/ with the given tag and number of child parts. The start cap
    // needs three, because the wall test looks at parts 0, 1 and 2.
    auto piece = [&](const char* name, const char* tag, int children) {
      std::string parts;
      for (int i = 0; i < children; ++i) {
        // The comma goes before each part but the first, which keeps the child list valid JSON.
        parts += std::string(i ? ", " : "") + R"({ "name": "Part )" + std::to_string(i) + R"(" })";
      }
      writeTemplate(std::string("Walls/") + name,
                    std::string(R"({ "name": ")") + name + R"(", "tag": ")" + tag +
                        R"(", "components": [ { "type": "ObjectLevel", "level": "Level1" } ],
                          "children": [ )" +
                        parts + " ] }");
    };
    piece("WallStart", "Wall", 3);
    piece("WallReal", "Wall", 1);
    piece("WallTurret", "Wall", 1);
    piece("WallEnd", "Untagged", 1);
    SceneObject* point =
        spawn(R"({ "name": "Wall Spawn Point", "position": [24, 0, 3], "components": [
        { "type": "ObjectPooler", "EnemyTemplates": ["Walls/WallStart", "Walls/WallReal", "Walls/WallTurret", "Walls/WallEnd"] },
        { "type": "WallObstacleCreator" } ] })");
    creator = point->getComponent<WallObstacleCreator>();
    frames(1);  // the creator and its pool start
  }

  // Inverse of progress = 10 - x: progress -39 puts the stage at x = 49. SetUp's x of 60 means
  // progress -50, outside the range where a wall begins or goes on, so the start-up frame lays
  // nothing.
  void setProgress(float p) { stage->transform().setPosition({10.0f - p, 0, 0}); }

  // Active copies of a piece, in creation order.
  std::vector<SceneObject*> active(const char* name) {
    // Copies that are switched off, themselves or through a parent, are skipped, so pooled pieces
    // not in use don't count. An empty result means that no such piece is showing.
    std::vector<SceneObject*> found;
    world().forEachObject([&](SceneObject& object) {
      if (object.activeInHierarchy() && object.name().str() == name) found.push_back(&object);
    });
    return found;
  }

  // Everything of the wall moves towards the ship, as the pieces' movers would do.
  void scroll(float dx) {
    // Moves caps and middle pieces alike, since setProgress moves only the stage. The wall test
    // passes the same 0.5 to both, which keeps pieces and stage in step.
    for (const char* name : {"WallStart", "WallReal", "WallTurret", "WallEnd"}) {
      for (SceneObject* part : active(name)) part->transform().translate({-dx, 0, 0});
    }
  }

  // Both pointers are set by SetUp and never deleted here.
  SceneObject* stage = nullptr;
  WallObstacleCreator* creator = nullptr;
};

// The first three fields are the state before a single frame; the last three are the flag and the
// active caps expected after it.
struct WindowCase {
  float progress;
  bool building;
  bool coin;
  bool buildingAfter;
  int startCaps;
  int endCaps;
};

class WallWindowTest : public WallTest, public ::testing::WithParamInterface<WindowCase> {};

// Each case sets the static building flag itself, so its result doesn't depend on what the case
// before left there. A wall begins strictly between -40 and -38 and only with the coin set; one
// being built gets its end cap at exactly 25 and is dropped beyond 25 or below -40.
TEST_P(WallWindowTest, TheStageProgressDecidesWhenAWallBeginsEndsOrIsDropped) {
  const WindowCase& c = GetParam();
  WallObstacleCreator::BuildWall = c.building;
  creator->FlipCoin = c.coin;
  setProgress(c.progress);
  frames(1);
  EXPECT_EQ(WallObstacleCreator::BuildWall, c.buildingAfter);
  EXPECT_EQ(active("WallStart").size(), static_cast<std::size_t>(c.startCaps));
  EXPECT_EQ(active("WallEnd").size(), static_cast<std::size_t>(c.endCaps));
}

INSTANTIATE_TEST_SUITE_P(
    Window, WallWindowTest,
    ::testing::Values(WindowCase{-39, false, true, true, 1, 0},   // begins with a start cap
                      WindowCase{-40, false, true, false, 0, 0},  // the edges do not begin one
                      WindowCase{-38, false, true, false, 0, 0},
                      WindowCase{-39, false, false, false, 0, 0},    // no wall this time
                      WindowCase{25, true, false, false, 0, 1},      // still ends it, with a cap
                      WindowCase{24.5f, true, false, true, 0, 0},    // still extends it
                      WindowCase{25.01f, true, false, false, 0, 0},  // dropped, no end cap
                      WindowCase{-40.01f, true, false, false, 0, 0}));

TEST_F(WallTest, AWallIsLaidPieceByPieceWhileTheSectionScrollsInAndClosedOnTheNearestPiece) {
  creator->FlipCoin = true;
  setProgress(-39);
  frames(1);
  ASSERT_EQ(active("WallStart").size(), 1u);
  // The cap and the reference to its transform are kept across the loop, so the later checks see
  // the same cap after it has been aligned.
  SceneObject* cap = active("WallStart").front();
  // Its first two parts wait for the alignment; the third shows.
  const kv::Transform& parts = cap->transform();
  EXPECT_FALSE(parts.child(0)->object().activeSelf());
  EXPECT_FALSE(parts.child(1)->object().activeSelf());
  EXPECT_TRUE(parts.child(2)->object().activeSelf());
  EXPECT_EQ(cap->transform().position(), kv::Vec3(kCreatorX, 0, 3));

  // A fixed seed makes the random draws, and so the run, repeatable.
  kv::Random::seed(5);
  float p = -39;
  SceneObject* firstPiece = nullptr;
  // Runs 128 frames in steps of 0.5. The last pass enters with 24.5 and raises progress to exactly
  // 25, the value that closes a wall with an end cap; halves are exact in a float, so no rounding
  // can miss it.
  while (p <= 24.5f) {
    p += 0.5f;
    setProgress(p);
    scroll(0.5f);
    frames(1);
    // Remembered once, when the first middle piece appears, as the start cap is compared with it
    // after the loop.
    if (!firstPiece) {
      for (const char* name : {"WallReal", "WallTurret"}) {
        if (!active(name).empty()) firstPiece = active(name).front();
      }
    }
  }
  ASSERT_NE(firstPiece, nullptr);
  // The start cap was snapped onto the first piece, its hidden parts shown again.
  EXPECT_FLOAT_EQ(cap->transform().position().x, firstPiece->transform().position().x);
  EXPECT_TRUE(parts.child(0)->object().activeSelf());
  EXPECT_TRUE(parts.child(1)->object().activeSelf());
  EXPECT_FALSE(WallObstacleCreator::BuildWall);

  // Only middle pieces are measured. A cap sits at the same x as the piece it was aligned to and
  // would show up as a distance of 0.
  std::vector<float> xs;
  for (const char* name : {"WallReal", "WallTurret"}) {
    for (SceneObject* piece : active(name)) xs.push_back(piece->transform().position().x);
  }
  // The positions were collected kind by kind, so they must be sorted before neighbours can be
  // compared.
  std::sort(xs.begin(), xs.end());
  ASSERT_GE(xs.size(), 3u);
  for (std::size_t i = 1; i < xs.size(); ++i) {
    // Pieces move 0.5 per frame and the creator acts once per frame, so a new piece can come up to
    // one step late: the distance lies between the piece length and that length plus 0.5.
    EXPECT_GE(xs[i] - xs[i - 1], WallObstacleCreator::kPieceLength) << "pieces overlap";
    EXPECT_LE(xs[i] - xs[i - 1], WallObstacleCreator::kPieceLength + 0.5f) << "a gap in the wall";
  }
  // The piece laid last was taken back; the end cap sits on the one before it, now the last.
  ASSERT_EQ(active("WallEnd").size(), 1u);
  // Gives the end cap time to align. Nothing scrolls meanwhile, and progress 25 begins no new
  // wall, so the last piece stays where it was measured.
  frames(12);
  EXPECT_FLOAT_EQ(active("WallEnd").front()->transform().position().x, xs.back());
}

// Both pieces are first 5 away from the end cap, which Create puts at the creator's own x, and the
// tie goes to the left one, created first. Moved to a distance of 4, the right one wins.
TEST_F(WallTest, TheEndCapTakesTheFirstFoundOfTwoEquallyNearPieces) {
  SceneObject* left = creator->Create("WallReal", "Level1");
  SceneObject* right = creator->Create("WallTurret", "Level1");
  left->transform().setPosition({kCreatorX - 5, 0, 3});
  right->transform().setPosition({kCreatorX + 5, 0, 3});
  SceneObject* end = creator->Create("WallEnd", "Level1");
  EXPECT_EQ(creator->FindClosestWall(*end), left);
  right->transform().setPosition({kCreatorX + 4, 0, 3});
  EXPECT_EQ(creator->FindClosestWall(*end), right);
}

// Without the guide seen, a flip clears a set coin and also stops a wall in progress. With it
// seen, about 15 % of flips give a wall: 4000 flips should give about 600, and the tolerance
// accepts roughly 520 to 680.
TEST_F(WallTest, WallsWaitForThePlayerToHaveSeenTheGuide) {
  kv::Settings::setInt("HasSeenGuide", 0);
  WallObstacleCreator::BuildWall = true;
  creator->FlipCoin = true;
  creator->FlipWallCoin();
  EXPECT_FALSE(WallObstacleCreator::BuildWall);
  EXPECT_FALSE(creator->FlipCoin);

  kv::Settings::setInt("HasSeenGuide", 1);
  kv::Random::seed(11);
  int walls = 0;
  for (int i = 0; i < 4000; ++i) {
    creator->FlipWallCoin();
    walls += creator->FlipCoin ? 1 : 0;
  }
  EXPECT_NEAR(walls / 4000.0, 0.15, 0.02);
}

// Create returns null while the creator's own active flag is off, so callers must check the
// result. Switched on again, it places the piece at the spawn point.
TEST_F(WallTest, ASwitchedOffCreatorPlacesNothing) {
  creator->active = false;
  EXPECT_EQ(creator->Create("WallReal", "Level1"), nullptr);
  creator->active = true;
  SceneObject* piece = creator->Create("WallReal", "Level1");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->activeInHierarchy());
  EXPECT_EQ(piece->transform().position(), kv::Vec3(kCreatorX, 0, 3));
}

}  // namespace
}  // namespace game
