/*
 * Runs the guide as a chain of timed steps: start() locks the ship and hides the panels, a delayed
 * call opens the steering lesson, and update() ends it after a long enough hold. From there each
 * coroutine starts the next as its last act, down to StartGame() and the hand-over in
 * UnsetDemoMode(). The steps share the ship's collider, boostMode and the static boost values, so
 * their order decides when the ship can be hit or can boost. Panels and spawners are found by
 * name, and one that is absent is passed over without stopping the chain.
 */
#include "game/guide/GuideScreen.h"

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/StageAnimTexture.h"

namespace game {
namespace {

// The lookups below go by these names, so they must match the scene's objects.
const kv::Name kCoinsGuide{"CoinsGuide"};
const kv::Name kMoveGuide{"MoveGuide"};
const kv::Name kEnemyGuide{"EnemyGuide"};
const kv::Name kBoostGuide{"BoostGuide"};
const kv::Name kPowerupGuide{"PowerupGuide"};
const kv::Name kReadyGuide{"ReadyGuide"};
const kv::Name kGuideCanvas{"GuideCanvas"};
const kv::Name kScore{"Score"};
const kv::Name kFormationSpawner{"Formation Spawner"};
const kv::Name kAirSpawnStandalone{"Air Spawn Standalone"};
const char* const kLessonLevel = "Level1";
const char* const kWeaponSpeedPowerup = "Powerups/WeaponSpeedPowerup";
const char* const kWeaponPowerup = "Powerups/WeaponPowerup";

constexpr float kWaitBeforeSteering = 4.0f;
constexpr float kGuideFlightSpeed = 10.0f;
constexpr float kRunFlightSpeed = 8.0f;
// A hold this long hides the steering prompt; twice as long ends the lesson.
constexpr float kHoldHidesPrompt = 1.0f;
constexpr float kHoldEndsLesson = 2.0f;
// Behind the head-up display, so that the boost gauge shows over the boost lesson.
constexpr int kBehindDisplay = -10;

void spawnAirEnemy(const kv::World& world) {
  if (auto* creator = findComponent<GenericObstacleCreator>(world, kAirSpawnStandalone)) {
    creator->Create(kLessonLevel);
  }
}

}  // namespace

void GuideScreen::describe(kv::FieldList& fields) {
  fields.KV_FIELD(moveDemo)
      .KV_FIELD(TouchDemoTime)
      .KV_FIELD(player)
      .KV_FIELD(CoinGuide)
      .KV_FIELD(MoveGuide)
      .KV_FIELD(EnemyGuide)
      .KV_FIELD(BoostGuide)
      .KV_FIELD(PowerupGuide)
      .KV_FIELD(ReadyGuide)
      .KV_FIELD(boostMode)
      .KV_FIELD(MasterEnemyCreator)
      .KV_METHOD(SetDemoMode)
      .KV_METHOD(StartMovementDemo)
      .KV_METHOD(StartGame)
      .KV_METHOD(UnsetDemoMode);
}

void GuideScreen::start() {
  kv::World& w = world();
  player = kv::Ref<kv::SceneObject>(w.findWithTag(tags::Player));
  if (PlayerController* ship = findShipController(w)) {
    ship->flightSpeed = kGuideFlightSpeed;
    ship->isDying = true;  // not steerable until the first lesson
  }
  setShipCollider(true);
  // Static, so a value left by an earlier run would carry over; StartBoostDemo() allows boosting
  // again.
  PlayerController::CanBoost = false;

  // Looked up once, and before SetDemoMode(), which already needs MasterEnemyCreator to switch the
  // director off.
  CoinGuide = kv::Ref<kv::SceneObject>(w.find(kCoinsGuide));
  MoveGuide = kv::Ref<kv::SceneObject>(w.find(kMoveGuide));
  EnemyGuide = kv::Ref<kv::SceneObject>(w.find(kEnemyGuide));
  BoostGuide = kv::Ref<kv::SceneObject>(w.find(kBoostGuide));
  PowerupGuide = kv::Ref<kv::SceneObject>(w.find(kPowerupGuide));
  ReadyGuide = kv::Ref<kv::SceneObject>(w.find(kReadyGuide));
  MasterEnemyCreator = kv::Ref<kv::SceneObject>(w.find(names::MasterEnemyCreator));
  for (const kv::Ref<kv::SceneObject>* panel :
       {&CoinGuide, &MoveGuide, &EnemyGuide, &BoostGuide, &PowerupGuide, &ReadyGuide}) {
    setPanel(*panel, false);
  }
  SetDemoMode();
}

void GuideScreen::SetDemoMode() {
  GuideMode = true;
  // Nothing comes but what the lessons bring.
  if (kv::SceneObject* director = MasterEnemyCreator.get()) director->setActive(false);
  invoke(&GuideScreen::StartMovementDemo, kWaitBeforeSteering);
}

void GuideScreen::update() {
  // Repeated each frame, so the collider goes off again even if something else turned it on during
  // the boost lesson.
  if (boostMode) setShipCollider(false);
  PlayerController* ship = findShipController(world());
  if (ship) ship->updateSectorDistance = false;  // a lesson covers no distance
  if (!moveDemo) return;
  // Both limits are tested before this frame's touch is counted, so a hold that reaches 2 s ends
  // the lesson on the next update, even if the finger lifts in that frame.
  if (TouchDemoTime >= kHoldHidesPrompt) setPanel(MoveGuide, false);
  if (TouchDemoTime >= kHoldEndsLesson) {
    // Cleared first, so that the next update returns early and the coin lesson is started only
    // once.
    moveDemo = false;
    startRoutine(StartCoinDemo());
    return;
  }
  countSteeringHold();
}

// Adds up frame time while the first touch is down; other fingers don't count. Let go after 1.5 s,
// with the prompt already hidden, and the count is back at 0 with the prompt showing.
void GuideScreen::countSteeringHold() {
  if (kv::Input::touchCount() == 0) return;
  switch (kv::Input::getTouch(0).phase) {
    case kv::TouchPhase::Began:
    case kv::TouchPhase::Moved:
    case kv::TouchPhase::Stationary:
      TouchDemoTime += kv::Time::deltaTime();
      break;
    case kv::TouchPhase::Ended:
    case kv::TouchPhase::Canceled:
      // Let go too soon: the count starts again, and the prompt says once more what to do.
      TouchDemoTime = 0.0f;
      setPanel(MoveGuide, true);
      break;
  }
}

void GuideScreen::StartMovementDemo() {
  if (PlayerController* ship = findShipController(world())) ship->isDying = false;
  setPanel(MoveGuide, true);
  moveDemo = true;
}

// The coins are created a second before their panel appears, and the panel stays for two seconds.
kv::Routine GuideScreen::StartCoinDemo() {
  setPanel(MoveGuide, false);
  if (auto* coins = findComponent<CoinFormationSpawner>(world(), names::CoinSpawnPoint)) {
    coins->Create(kLessonLevel);
  }
  co_await kv::WaitSeconds{1.0f};
  setShipCollider(true);
  setPanel(CoinGuide, true);
  co_await kv::WaitSeconds{2.0f};
  setPanel(CoinGuide, false);
  startRoutine(StartEnemyDemo());
}

kv::Routine GuideScreen::StartEnemyDemo() {
  co_await kv::WaitSeconds{3.0f};
  // Off from here until PowerupDemo() turns it on, 11 seconds later by the waits: 2 + 3 here, then
  // 1 + 3 + 2 in the boost lesson. Clearing boostMode there does not turn it on by itself.
  setShipCollider(false);
  spawnAirEnemy(world());
  setPanel(EnemyGuide, true);
  co_await kv::WaitSeconds{2.0f};
  spawnAirEnemy(world());
  setPanel(EnemyGuide, false);
  co_await kv::WaitSeconds{3.0f};
  startRoutine(StartBoostDemo());
}

kv::Routine GuideScreen::StartBoostDemo() {
  boostMode = true;
  PlayerController::CanBoost = true;
  // Given for the lesson and put back to zero in ReadyDemo(), so the run does not begin with what
  // is left of it.
  PlayerController::boostTank = 1.0f;
  co_await kv::WaitSeconds{1.0f};
  if (auto* formations = findComponent<FormationSpawner>(world(), kFormationSpawner)) {
    formations->Create(kLessonLevel, false);
  }
  if (auto* canvas = findComponent<kv::Canvas>(world(), kGuideCanvas)) {
    canvas->sortingOrder = kBehindDisplay;
  }
  setPanel(BoostGuide, true);
  co_await kv::WaitSeconds{3.0f};
  boostMode = false;
  co_await kv::WaitSeconds{2.0f};
  startRoutine(PowerupDemo());
}

kv::Routine GuideScreen::PowerupDemo() {
  setShipCollider(true);
  kv::World& w = world();
  kv::Resources& resources = kv::Resources::current();
  const kv::Quat turned = kv::eulerToQuat({45.0f, 90.0f, 0.0f});
  // Three pickups at the same x and height, two units apart in z, so the ship can steer to one or
  // another. A template that fails to load is left out and the others still come.
  const std::pair<const char*, kv::Vec3> pickups[] = {
      {kWeaponSpeedPowerup, {10.0f, 1.0f, 2.0f}},
      {kWeaponPowerup, {10.0f, 1.0f, 0.0f}},
      {kWeaponSpeedPowerup, {10.0f, 1.0f, -2.0f}},
  };
  for (const auto& [path, at] : pickups) {
    if (const kv::SceneObject* pickup = resources.loadTemplate(path)) {
      w.instantiate(*pickup, at, turned);
    }
  }
  setPanel(BoostGuide, false);
  setPanel(PowerupGuide, true);
  co_await kv::WaitSeconds{3.0f};
  setPanel(PowerupGuide, false);
  startRoutine(ReadyDemo());
}

kv::Routine GuideScreen::ReadyDemo() {
  PlayerController::boostTank = 0.0f;
  setShipCollider(true);
  setPanel(ReadyGuide, true);
  co_await kv::WaitSeconds{3.0f};
  setPanel(ReadyGuide, false);
  StartGame();
}

void GuideScreen::StartGame() {
  UnsetDemoMode();
  kv::World& w = world();
  if (kv::SceneObject* screen = w.findWithTag(tags::HomeScreen)) w.destroy(screen);
}

void GuideScreen::UnsetDemoMode() {
  kv::World& w = world();
  kv::Settings::setInt(keys::HasSeenGuide, 1);
  if (auto* score = findComponent<kv::Text>(w, kScore)) score->setText("00000000");
  if (auto* stage = findComponent<StageAnimTexture>(w, names::Stage)) stage->ResetOffset();
  // These statics outlive the guide, so without the reset the run would go on from what the
  // lessons earned.
  PlayerController::totalDistanceTravelled = 0.0f;
  PlayerController::totalScore = 0.0f;
  PlayerController::totalKills = 0;

  // Collected first and switched on afterwards, so that whatever an activation sets off does not
  // happen while the world's objects are being walked.
  std::vector<kv::SceneObject*> canvases;
  w.forEachObject([&canvases](kv::SceneObject& object) {
    if (object.compareTag(tags::GameCanvas)) canvases.push_back(&object);
  });
  for (kv::SceneObject* canvas : canvases) canvas->setActive(true);

  setShipCollider(true);
  PlayerController* ship = findShipController(w);
  if (ship) ship->flightSpeed = kRunFlightSpeed;
  if (kv::SceneObject* director = MasterEnemyCreator.get()) {
    director->setActive(true);
    // SetDemoMode() switched off only the object; the component has a switch of its own, so both
    // are set here. The game:: is needed because the field of the same name hides the class.
    if (auto* spawning = director->getComponent<game::MasterEnemyCreator>()) {
      spawning->setEnabled(true);
    }
  }
  if (ship) ship->updateSectorDistance = true;
  if (kv::SceneObject* screen = w.findWithTag(tags::HomeScreen)) w.destroy(screen);
  GuideMode = false;
}

void GuideScreen::setShipCollider(bool enabled) {
  if (kv::SceneObject* ship = player.get()) {
    if (auto* collider = ship->getComponent<kv::Collider>()) collider->setEnabled(enabled);
  }
}

// A panel not found in start() leaves an empty reference, which is passed over, and the lesson
// keeps its timing.
void GuideScreen::setPanel(const kv::Ref<kv::SceneObject>& panel, bool shown) {
  if (kv::SceneObject* object = panel.get()) object->setActive(shown);
}

}  // namespace game
