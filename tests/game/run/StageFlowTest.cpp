/*
 * Drives the stage flow by hand and checks what it leaves behind: the sector number, its label,
 * the level name, the stage's position and the flags for moving and in place. The tests call the
 * runtime's completion handlers, start its slide routine or set the distance travelled, instead of
 * flying whole sections. Where a test takes over the flow, it first stops the routines that the
 * scene started, since those would move the same stage.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/enemies/BossSpawner.h"
#include "game/enemies/Enemy.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

class StageFlowTest : public test::RunScenario {};

enum class Between { Boss, SlideIn, Festival };

// What comes between two sections, seen from the flags it leaves. A boss is ended on the spot
// (switched off, as its death does), which hands the run back to the stage flow.
Between whatCameBetween(const LevelRuntime& runtime, kv::World& world) {
  // The boss is switched off before the flags are read, so calling this changes the run as well as
  // reporting on it. The two trigger distances tell a boss (0.3) from a festival (0.65); anything
  // else counts as a plain slide in.
  auto* spawner = world.find(names::BossSpawnPoint)->getComponent<BossSpawner>();
  if (Enemy* boss = spawner->boss()) boss->object().setActive(false);
  if (runtime.monitorDeltaDistance && runtime.deltaDistanceTrigger == 0.3f) return Between::Boss;
  if (runtime.monitorDeltaDistance && runtime.deltaDistanceTrigger == 0.65f) {
    return Between::Festival;
  }
  return Between::SlideIn;
}

TEST_F(StageFlowTest, EachCompletedSectionAdvancesTheLabelTheLevelAndWhatComesBetween) {
  struct Expected {
    int sector;
    const char* label;
    const char* level;
    Between between;
  };
  const std::vector<Expected> table{
      {2, "02", "Level1", Between::Boss},      {3, "03", "Level1", Between::Festival},
      {4, "04", "Level1", Between::Boss},      {5, "05", "Level1.5", Between::Festival},
      {6, "06", "Level1.5", Between::SlideIn}, {7, "07", "Level2", Between::Boss},
      {8, "08", "Level2", Between::SlideIn},   {9, "09", "Level2", Between::Festival},
      {10, "10", "Level2", Between::Boss},     {15, "15", "Level2", Between::Festival},
      {16, "16", "Level2.5", Between::Boss},   {19, "19", "Level2.5", Between::Boss},
      {20, "20", "Level3", Between::SlideIn},  {22, "22", "Level3", Between::Boss},
  };
  const auto* label = world().find("txtSectorNumber")->getComponent<kv::TextMesh>();
  ASSERT_EQ(LevelRuntime::currentSector, 1);
  for (const Expected& row : table) {
    // The handler adds one itself: for the row of sector 5 the counter starts at 4 and must end at
    // 5, with label 05 and Level1.5.
    LevelRuntime::currentSector = row.sector - 1;
    // A flag left from the row before would mislead the check: sector 6 slides straight in, but
    // would still read as the festival of sector 5.
    runtime->monitorDeltaDistance = false;
    runtime->stopAllRoutines();
    runtime->onStageOutOfPlaceComplete();
    EXPECT_EQ(LevelRuntime::currentSector, row.sector);
    EXPECT_EQ(label->text(), row.label) << "sector " << row.sector;
    EXPECT_EQ(runtime->currentLevel, row.level) << "sector " << row.sector;
    EXPECT_EQ(whatCameBetween(*runtime, world()), row.between) << "sector " << row.sector;
    EXPECT_EQ(runtime->stage->transform().position(), kv::Vec3(60.0f, 0.0f, 0.0f));
  }
}

TEST_F(StageFlowTest, ASlideFromAPointToItselfFinishesOnItsSecondStepWithItsCallback) {
  runtime->stopAllRoutines();
  // Cleared by hand so that finding it true later proves the slide's completion ran.
  runtime->stageInPlace = false;
  const kv::Vec3 point{-7.0f, 0.0f, 0.0f};
  runtime->startRoutine(runtime->MoveStageAtPlayerFlightSpeed(
      runtime->stage, point, point, &LevelRuntime::onStageInPlaceComplete));
  // The routine's first step runs inside startRoutine, before any frame, so the single frame below
  // is its second step.
  EXPECT_TRUE(runtime->stageMoving);
  EXPECT_FALSE(runtime->stageInPlace);
  runFrames(1);
  EXPECT_FALSE(runtime->stageMoving);
  EXPECT_TRUE(runtime->stageInPlace);
  EXPECT_EQ(runtime->stage->transform().position(), point);
}

TEST_F(StageFlowTest, TheStageStandsStillWhilePausedAndWhileTheShipIsStopped) {
  quietStage();
  runFrames(2);
  ASSERT_TRUE(runtime->stageMoving) << "the first section slides in";
  const auto stageX = [this] { return runtime->stage->transform().position().x; };
  kv::Time::setTimeScale(0.0f);
  const float paused = stageX();
  runFrames(30);
  EXPECT_EQ(stageX(), paused);
  kv::Time::setTimeScale(1.0f);
  runFrames(5);
  EXPECT_LT(stageX(), paused);
  controller->TweenSlowTravel(0.0f);
  runFrames(2);  // the slide reads the speed of the frame before
  const float stopped = stageX();
  runFrames(30);
  EXPECT_EQ(stageX(), stopped);
  // Still marked as moving: the slide is held at zero speed, not finished or dropped.
  EXPECT_TRUE(runtime->stageMoving);
}

TEST_F(StageFlowTest, ASectionSlidesOutAfterThreeUnitsAndTheNextOneFollows) {
  quietStage();
  seconds(4.0);
  ASSERT_TRUE(runtime->stageInPlace);
  // The full distance is set, not flown, so one frame is enough for the runtime to notice and
  // start the slide out.
  controller->sectorDistanceTravelled = runtime->newSectorDistance;
  runFrames(1);
  EXPECT_TRUE(runtime->stageMoving);
  seconds(8.0);
  EXPECT_EQ(LevelRuntime::currentSector, 2);
  EXPECT_EQ(controller->sectorDistanceTravelled, 0.0f) << "counting stops while it slides out";
}

}  // namespace
}  // namespace game
