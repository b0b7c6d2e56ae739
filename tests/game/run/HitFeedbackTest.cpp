#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/run/HitCauseHighlight.h"
#include "game/run/HitFeedback.h"
#include "game/run/HitFlash.h"
#include "game/run/HitStop.h"
#include "game/run/Menu.h"
#include "game/stage/PowerupInvincible.h"
#include "tests/game/run/RunScenario.h"

namespace game {
namespace {

// Every colour and glow an object and its parts show, in a fixed order.
std::vector<kv::Vec4> lookOf(const kv::SceneObject& object) {
  std::vector<kv::Renderer*> renderers;
  object.getComponentsInChildren(renderers, true);
  std::vector<kv::Vec4> look;
  for (const kv::Renderer* renderer : renderers) {
    for (const kv::render::Material& material : renderer->materials()) {
      look.push_back(material.colour);
      look.push_back(material.emission);
    }
  }
  return look;
}

class HitFeedbackTest : public test::RunScenario {
 public:
  // A copy of the template at `path`, facing the ship as the stage brings things in.
  kv::SceneObject* place(const std::string& path, const kv::Vec3& at) {
    const kv::SceneObject* look = kv::Resources::current().loadTemplate(path);
    EXPECT_NE(look, nullptr) << path;
    return look ? world().instantiate(*look, at, look->transform().rotation()) : nullptr;
  }

  kv::SceneObject* shotAt(const kv::Vec3& at) {
    kv::SceneObject* shot = GenericObjectPooler::Named("EnemyShotPool")->Gimme();
    shot->transform().setPosition(at);
    return shot;
  }

  // Puts the ship at `at`, where it stays until something moves it.
  void shipTo(const kv::Vec3& at) {
    ship->transform().setPosition(at);
    ship->getComponent<kv::Rigidbody>()->setPosition(at);
  }

  kv::Vec3 shipAt() const { return ship->transform().position(); }
  using RunScenario::runFrames;

 protected:
  void SetUp() override {
    RunScenario::SetUp();
    quietStage();
    seconds(0.5);
  }

  // Frames until the ship is doomed; false when it is not within `limit` seconds.
  bool untilDoomed(double limit) {
    for (double waited = 0.0; waited < limit; waited += kv::Engine::kVirtualFrameSeconds) {
      if (controller->isDying) return true;
      runFrames(1);
    }
    return controller->isDying;
  }

  HitCauseHighlight* highlightOn(const kv::SceneObject& object) {
    return object.getComponent<HitCauseHighlight>();
  }
  kv::SceneObject* marker() { return world().find(HitFeedback::kMarkerName); }
};

// What kills the ship, set up beside it: a thing that strikes (a shot, an enemy, a missile) or
// a thing that pushes it back out of its box (a wall, a crate, a pole, a blast door).
struct Killer {
  const char* name;
  // Makes the killer; returns the object that must show the highlight.
  kv::SceneObject* (*make)(HitFeedbackTest&);
};

std::ostream& operator<<(std::ostream& out, const Killer& killer) {
  return out << killer.name;
}

// A wall or an obstacle the ship runs into, which then pushes it back out of its box.
kv::SceneObject* pushedBy(HitFeedbackTest& run, const char* path, const char* part) {
  kv::SceneObject* pusher = run.place(path, run.shipAt() - kv::Vec3(0.0f, 2.0f, 0.0f));
  if (!pusher) return nullptr;
  kv::SceneObject* shown = pusher;
  if (part) {
    kv::Transform* child = pusher->transform().find(part);
    shown = child ? &child->object() : nullptr;
  }
  run.runFrames(3);
  run.shipTo({-20.5f, 2.0f, run.shipAt().z});
  return shown;
}

const Killer kKillers[] = {
    {"an enemy shot", [](HitFeedbackTest& run) { return run.shotAt(run.shipAt()); }},
    {"an enemy",
     [](HitFeedbackTest& run) { return run.place("Enemies/Air/drone_lvl1", run.shipAt()); }},
    {"a boss missile",
     [](HitFeedbackTest& run) { return run.place("EnemiesAir/ChubbyMissle", run.shipAt()); }},
    {"a wall", [](HitFeedbackTest& run) { return pushedBy(run, "Walls/WallReal", "Wall"); }},
    {"crates",
     [](HitFeedbackTest& run) { return pushedBy(run, "Obstacles/crates_lvl1", nullptr); }},
};

class HitCauseTest : public HitFeedbackTest, public ::testing::WithParamInterface<Killer> {};

TEST_P(HitCauseTest, WhatKilledTheShipPulsesUntilTheRunGoesOnAndIsThenAsItWas) {
  kv::SceneObject* killer = GetParam().make(*this);
  ASSERT_NE(killer, nullptr);
  const std::vector<kv::Vec4> ownLook = lookOf(*killer);
  ASSERT_TRUE(untilDoomed(4.0)) << "the ship was never hit";
  runFrames(1);
  ASSERT_NE(highlightOn(*killer), nullptr);
  ASSERT_NE(marker(), nullptr);
  EXPECT_NE(lookOf(*killer), ownLook) << "it shows as the cause";

  const kv::Vec3 struckAt = killer->transform().position();

  // Until the retry screen and on under it, it stays where it struck and stays marked, for
  // longer than a shot's return to its pool or a glide out of sight would take.
  seconds(4.0);
  ASSERT_NE(world().find(names::RetryUI), nullptr);
  EXPECT_TRUE(killer->activeInHierarchy()) << "not taken back by its pool";
  EXPECT_LT(glm::length(killer->transform().position() - struckAt), 0.01f);
  EXPECT_NE(highlightOn(*killer), nullptr);
  EXPECT_NE(marker(), nullptr);

  controller->ResumePlay();
  runFrames(2);
  EXPECT_EQ(highlightOn(*killer), nullptr);
  EXPECT_EQ(marker(), nullptr) << "a continued run leaves nothing behind";
  EXPECT_EQ(lookOf(*killer), ownLook);
}

std::string killerName(const ::testing::TestParamInfo<Killer>& killer) {
  std::string name = killer.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Killers, HitCauseTest, ::testing::ValuesIn(kKillers), killerName);

TEST_F(HitFeedbackTest, AShotTakenBackByItsPoolWhileMarkedComesBackOutAsItWas) {
  kv::SceneObject* shot = shotAt(shipAt());
  const std::vector<kv::Vec4> ownLook = lookOf(*shot);
  ASSERT_TRUE(untilDoomed(1.0));
  runFrames(1);
  ASSERT_NE(highlightOn(*shot), nullptr);
  GenericObjectPooler* pool = GenericObjectPooler::Named("EnemyShotPool");
  pool->DestroyObjectPool(*shot);
  runFrames(1);
  EXPECT_EQ(highlightOn(*shot), nullptr);
  EXPECT_EQ(lookOf(*shot), ownLook);

  // Handed out again (as Gimme does), it is an ordinary shot: its own look and its return to
  // the pool on time.
  shot->setActive(true);
  shot->transform().setPosition({5.0f, 2.0f, 5.0f});
  EXPECT_EQ(lookOf(*shot), ownLook);
  seconds(shot->getComponent<ReturnToPoolAfterTimeBullet>()->TimeToReturn + 0.1);
  EXPECT_FALSE(shot->activeInHierarchy());
}

TEST_F(HitFeedbackTest, TheDoomingHitStopsTimeForAnInstantAndFlashesTheEdges) {
  shotAt(shipAt());
  ASSERT_TRUE(untilDoomed(1.0));
  runFrames(1);
  EXPECT_EQ(kv::Time::timeScale(), 0.0f);
  EXPECT_NE(world().find(HitFlash::kName), nullptr);
  const float speedAtTheHit = controller->flightSpeed;
  seconds(HitStop::kSeconds - 0.03);
  EXPECT_EQ(kv::Time::timeScale(), 0.0f);
  EXPECT_EQ(controller->flightSpeed, speedAtTheHit) << "nothing glides while time stands";
  seconds(0.05);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
  EXPECT_EQ(ship->getComponent<HitStop>(), nullptr);
  seconds(0.5);
  EXPECT_EQ(world().find(HitFlash::kName), nullptr) << "the flash is over";
  EXPECT_LT(controller->flightSpeed, speedAtTheHit) << "and the wreck glides to a stop";
}

TEST_F(HitFeedbackTest, APauseDuringTheStopKeepsTheGameStoppedUntilItCloses) {
  shotAt(shipAt());
  ASSERT_TRUE(untilDoomed(1.0));
  runFrames(1);
  Menu* menu = world().find(names::EventSystem)->getComponent<Menu>();
  ASSERT_NE(menu, nullptr);
  menu->PauseGame();
  seconds(0.5);
  ASSERT_NE(world().findWithTag(tags::PauseScreen), nullptr);
  EXPECT_EQ(kv::Time::timeScale(), 0.0f) << "the end of the stop does not end the pause";
  EXPECT_EQ(ship->getComponent<HitStop>(), nullptr);
  menu->ResumeGame();
  runFrames(2);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
  seconds(2.5);
  EXPECT_NE(world().find(names::RetryUI), nullptr);
}

TEST_F(HitFeedbackTest, AStopCutShortByAnotherScaleOrByTheShipGoingNeverLeavesTimeStopped) {
  // A boost or a scene that starts sets its own time scale: the stop's end leaves it be.
  HitStop::freeze(*ship, 1.0f);
  ASSERT_EQ(kv::Time::timeScale(), 0.0f);
  kv::Time::setTimeScale(0.5f);
  seconds(1.1);
  EXPECT_EQ(kv::Time::timeScale(), 0.5f);
  kv::Time::setTimeScale(1.0f);

  // The ship gone mid-stop (a new run, home): time runs again.
  HitStop::freeze(*ship, 1.0f);
  ASSERT_EQ(kv::Time::timeScale(), 0.0f);
  world().destroy(ship);
  runFrames(1);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
}

TEST_F(HitFeedbackTest, AHitTheShieldTakesIsNotFeltAndMarksNothing) {
  ship->addComponent<PowerupInvincible>()->EnableInvincibility(5.0f);
  ship->getComponent<kv::Collider>()->setEnabled(true);  // the shot reaches the hull
  shotAt(shipAt());
  seconds(0.5);
  EXPECT_FALSE(controller->isDying);
  EXPECT_EQ(kv::Time::timeScale(), 1.0f);
  EXPECT_EQ(world().find(HitFlash::kName), nullptr);
  EXPECT_EQ(marker(), nullptr);
}

}  // namespace
}  // namespace game
