/*
 * Sets up a run and carries it from sector to sector. awake() builds the ship and sends the stage
 * in; update() sends it out once the ship has flown far enough in the sector. When it is out,
 * onStageOutOfPlaceComplete() counts the next sector and onInbetweenStages() fills the gap with a
 * boss, with coins or with nothing. After a boss or coins, lateUpdate() waits for a travelled
 * distance before the stage returns. The moves are routines spread over frames, and stageInPlace
 * and stageMoving tell update() when a new one may begin.
 */
#include "game/run/LevelRuntime.h"

#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Settings.h"
#include "game/common/FindComponent.h"
#include "game/common/InvincibleLook.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/enemies/BossSpawner.h"
#include "game/enemies/ChubbyRocketLauncher.h"
#include "game/enemies/TwinRocketCarrier.h"
#include "game/run/EngineEquip.h"
#include "game/run/GraphicsQuality.h"
#include "game/run/HitFeedback.h"
#include "game/run/HomingMissile.h"
#include "game/run/PlayerController.h"
#include "game/run/Spaceship.h"
#include "game/run/SpeedBoost.h"
#include "game/run/WeaponController.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/StageAnimTexture.h"
#include "game/stage/StageColours.h"
#include "game/store/EquippedItemId.h"
#include "game/store/GoodsInventory.h"

namespace game {
namespace {

const kv::Vec3 kShipStart{-5.0f, 1.5f, 0.0f};
const kv::Vec3 kShipRotation{0.0f, 90.0f, 0.0f};
const kv::Vec3 kStageInPlace{-7.0f, 0.0f, 0.0f};
const kv::Vec3 kStageOutOfPlace{-55.0f, 0.0f, 0.0f};
const kv::Vec3 kStageReentry{60.0f, 0.0f, 0.0f};
const kv::Vec3 kBossExplosion{12.5f, -1.5f, 0.0f};
constexpr const char* kBossExplosionTemplate = "explosion_stylized_large_originalFire";
// RandomSpawnPowerup's and the enemies' drops.
constexpr const char* kPowerupFolder = "Powerups";
const kv::Vec3 kPowerupPosition{18.0f, 1.0f, 0.0f};
const kv::Vec3 kPowerupRotation{45.0f, 90.0f, 0.0f};
constexpr float kSectorCountingStartsBelow = 31.0f;
constexpr float kSectorCountingStopsAt = -41.0f;
constexpr float kCoinFestivalLength = 0.65f;
// A travelled distance, not a time: it is measured against
// PlayerController::totalDistanceTravelled, as the coin festival's length is.
constexpr float kPauseAfterBoss = 0.3f;

}  // namespace

void LevelRuntime::describe(kv::FieldList& fields) {
  fields.KV_FIELD(currentLevel)
      .KV_FIELD(newSectorDistance)
      .KV_FIELD(CoinFestival)
      .KV_METHOD(EnableCF)
      .KV_METHOD(RandomSpawnPowerup)
      .KV_METHOD(SpawnBoss);
}

// The first bound that fits wins: sector 4 is still Level1, 5 is Level1.5, 16 is Level2.5, and
// everything from 20 on is Level3.
const char* LevelRuntime::levelForSector(int sector) {
  if (sector <= 4) return "Level1";
  if (sector <= 6) return "Level1.5";
  if (sector <= 15) return "Level2";
  if (sector <= 19) return "Level2.5";
  return "Level3";
}

// The order matters: the default goods are given before the equipped items are read for the ship,
// and both stage and ship are in place before levelStart() moves the stage at the ship's speed.
void LevelRuntime::awake() {
  kv::Time::setTargetFrameRate(90);
  kv::Screen::setNeverSleep(true);
  stage = kv::Ref<kv::SceneObject>(world().find(names::Stage));
  giveDefaultGoods();
  buildShip();
  levelStart();
}

void LevelRuntime::giveDefaultGoods() {
  if (auto given = GoodsInventory::instance().GiveDefaultGoods(); !given) {
    kv::log::error("The run's default goods: " + given.message());
  }
}

void LevelRuntime::buildShip() {
  kv::Resources& resources = kv::Resources::current();
  kv::World& w = world();
  const kv::SceneObject* shipTemplate =
      resources.loadTemplate("Spaceships/" + equippedItemId("Spaceships"));
  if (!shipTemplate) return;  // reported by the loader; the run goes on without a ship
  kv::SceneObject* ship = w.instantiate(*shipTemplate, kShipStart, kv::eulerToQuat(kShipRotation));
  ship->setTag(tags::Player);
  if (auto* hull = ship->getComponent<kv::MeshCollider>()) hull->convex = true;
  auto* body = ship->addComponent<kv::Rigidbody>();
  body->useGravity = false;
  body->freezeRotation(true);
  ship->addComponent<Spaceship>();
  auto* controller = ship->addComponent<PlayerController>();
  ship->addComponent<WeaponController>();
  ship->addComponent<HitFeedback>();

  if (const kv::SceneObject* engineTemplate =
          resources.loadTemplate("EngineUpgrades/" + equippedItemId("Engine upgrades"))) {
    // This engine is created only to read its values. They are copied to an EngineEquip on the
    // ship and the object is destroyed; if it carries no values, the ship's own EngineEquip keeps
    // its defaults.
    kv::SceneObject* engine = w.instantiate(*engineTemplate, kv::Vec3(0.0f), kv::kIdentityRotation);
    auto* boost = ship->addComponent<EngineEquip>();
    if (const auto* values = engine->getComponent<EngineEquip>()) {
      boost->BoostDrainRate = values->BoostDrainRate;
      boost->BoostMultiplier = values->BoostMultiplier;
    }
    w.destroy(engine);
  }
  // Stays empty when no ship could be built, which is why the other methods test pc before they
  // use it.
  pc = kv::Ref<PlayerController>(controller);
}

void LevelRuntime::levelStart() {
  kv::Physics::setGravity({0.0f, -15.0f, 0.0f});
  shiftStageInPlace();
  // The time scale is shared by all scenes, so a run loaded out of a pause would otherwise begin
  // with time still stopped.
  kv::Time::setTimeScale(1.0f);
}

void LevelRuntime::start() {
  currentLevel = "Level1";
  kv::World& w = world();
  applyGraphicsQuality(w);
  // The guide is laid over the running scene, and only when no home screen is up and the stored
  // flag is not 1; a flag never stored reads as 0.
  if (!w.find(names::HomeScreen) && kv::Settings::getInt(keys::HasSeenGuide, 0) != 1) {
    w.loadScene("Guide", kv::SceneLoadMode::Additive);
  }
  // Templates stay cached for the run; there is nothing left over to release here, and what
  // play will need is loaded now, once.
  preloadPlayAssets();
}

// What play spawns or plays by path (powerups, the shield, the boss's explosion, the sounds of
// a boost and a missile lock) is loaded as the run starts: the first of each would otherwise
// read, parse and build a file in the middle of a frame of play.
void LevelRuntime::preloadPlayAssets() {
  kv::Resources& resources = kv::Resources::current();
  // The list is thrown away: loading is what counts, since the templates stay cached.
  std::vector<kv::SceneObject*> powerups;
  resources.loadAllTemplates(kPowerupFolder, powerups);
  resources.loadTemplate(InvincibleLook::kShieldTemplate);
  resources.loadTemplate(kBossExplosionTemplate);
  resources.loadTemplate(BossSpawner::kShotTemplate);
  resources.loadTemplate(TwinRocketCarrier::kMissileTemplate);
  if (!kv::AudioSystem::hasCurrent()) return;  // a bare world plays no sound
  for (const char* sound : {SpeedBoost::kStartSound, SpeedBoost::kEndSound,
                            HomingMissile::kLockSound, ChubbyRocketLauncher::kLaunchSound}) {
    kv::AudioClip::load(sound);
  }
}

void LevelRuntime::update() {
  const PlayerController* ship = pc.get();
  // The distance stays above the limit until the departing stage has passed x = -41 and the count
  // is cleared. Until then stageMoving is what keeps a new departure from starting every frame.
  if (ship && ship->sectorDistanceTravelled >= newSectorDistance && stageInPlace && !stageMoving) {
    shiftStageOutOfPlace();
  }
}

void LevelRuntime::lateUpdate() {
  if (monitorDeltaDistance) checkDeltaDistanceTravelled();
}

void LevelRuntime::checkDeltaDistanceTravelled() {
  if (PlayerController::totalDistanceTravelled - deltaDistanceAtStart >= deltaDistanceTrigger) {
    // Cleared first so that one request brings the stage in once. A trigger of 0.65 set at a total
    // of 12 fires at 12.65.
    monitorDeltaDistance = false;
    shiftStageInPlace();
  }
}

void LevelRuntime::shiftStageInPlace() {
  if (!stage) return;
  // The move begins wherever the stage is now, with y and z set to 0. From the re-entry point at x
  // = 60 to -7 it covers 67 units.
  const float x = stage->transform().position().x;
  startRoutine(MoveStageAtPlayerFlightSpeed(stage, {x, 0.0f, 0.0f}, kStageInPlace,
                                            &LevelRuntime::onStageInPlaceComplete));
}

void LevelRuntime::shiftStageOutOfPlace() {
  if (!stage) return;
  const float x = stage->transform().position().x;
  startRoutine(MoveStageAtPlayerFlightSpeed(stage, {x, 0.0f, 0.0f}, kStageOutOfPlace,
                                            &LevelRuntime::onStageOutOfPlaceComplete));
}

// Moves the stage along a straight line at the ship's current speed. Progress is the share of the
// way done: over 67 units at speed 10, a frame of 0.1 s adds 1 / 67, about 0.015. The target is
// passed as a reference object by value because the routine outlives the call, and it is tested
// again each frame since it may be destroyed in between.
kv::Routine LevelRuntime::MoveStageAtPlayerFlightSpeed(kv::Ref<kv::SceneObject> target,
                                                       kv::Vec3 start, kv::Vec3 end,
                                                       Callback callBack) {
  const float distance = glm::distance(start, end);
  stageMoving = true;
  float speed = pc ? pc->flightSpeed : 0.0f;
  auto* scrolling = target ? target->getComponent<StageAnimTexture>() : nullptr;
  // The texture stops scrolling while the stage itself travels, as the two movements would
  // otherwise add up.
  if (scrolling) scrolling->shouldAnim = false;
  float progress = 0.0f;
  bool first = true;
  for (;;) {
    if (!first) {
      // The speed read in the previous step: the stage follows the ship's speed a frame late.
      progress += distance > 0.0f ? speed * kv::Time::deltaTime() / distance : 1.0f;
      // Written as a negation so that a progress that is not a number ends the move too, instead
      // of looping for good.
      if (!(progress < 1.0f)) {
        if (target) target->transform().setPosition(end);
        stageMoving = false;
        if (target) {
          if (auto* texture = target->getComponent<StageAnimTexture>()) texture->shouldAnim = true;
        }
        // Called last, after stageMoving is cleared: the callback may start the next move, which
        // sets the flag again, and clearing it afterwards would wipe that out.
        if (callBack) (this->*callBack)();
        co_return;
      }
    }
    first = false;
    speed = pc ? pc->flightSpeed : 0.0f;
    if (!target) co_return;
    target->transform().setPosition(kv::lerp(start, end, progress));
    const float x = target->transform().position().x;
    // On the way in from 60, counting starts once x is 31 or less. Between 0 and -41 nothing
    // changes, so the count goes on while the stage rests at -7 and begins to leave; at -41 it
    // stops.
    if (x > 0.0f && x <= kSectorCountingStartsBelow) {
      stageUnderPlayerCheap = true;
      if (pc) pc->updateSectorDistance = true;
    } else if (x <= kSectorCountingStopsAt) {
      setStageUnderPlayerCheap(false);
    }
    co_await kv::NextFrame{};
  }
}

kv::Routine LevelRuntime::MoveObjectAtSpeed(kv::Ref<kv::SceneObject> target, kv::Vec3 start,
                                            kv::Vec3 end, float speed,
                                            kv::InlineFunction<void()> callBack) {
  // Moves an object at a fixed speed. The wait before the loop keeps the time of the calling frame
  // out of the progress. The object ends exactly on the end point, and the callback runs even if
  // the object is gone by then.
  const float distance = glm::distance(start, end);
  float progress = 0.0f;
  if (target) target->transform().setPosition(start);
  co_await kv::NextFrame{};
  for (;;) {
    progress += distance > 0.0f ? speed * kv::Time::deltaTime() / distance : 1.0f;
    if (!(progress < 1.0f)) {
      if (target) target->transform().setPosition(end);
      if (callBack) callBack();
      co_return;
    }
    if (target) target->transform().setPosition(kv::lerp(start, end, progress));
    co_await kv::NextFrame{};
  }
}

kv::Routine LevelRuntime::MoveObjectOverTime(kv::Ref<kv::SceneObject> target, kv::Vec3 start,
                                             kv::Vec3 end, float overTime,
                                             kv::InlineFunction<void()> callBack) {
  const double startTime = kv::Time::time();
  // With a duration of zero or less the loop is skipped, so nothing is divided by it and the
  // object goes straight to the end.
  while (kv::Time::time() < startTime + overTime) {
    const auto progress = static_cast<float>((kv::Time::time() - startTime) / overTime);
    if (target) target->transform().setPosition(kv::lerp(start, end, progress));
    co_await kv::NextFrame{};
  }
  if (target) target->transform().setPosition(end);
  if (callBack) callBack();
}

void LevelRuntime::setStageUnderPlayerCheap(bool under) {
  stageUnderPlayerCheap = under;
  PlayerController* ship = pc.get();
  if (!ship) return;
  ship->updateSectorDistance = under;
  // Leaving clears the distance so that the next sector counts from 0; entering keeps what is
  // there.
  if (!under) ship->sectorDistanceTravelled = 0.0f;
}

void LevelRuntime::onStageInPlaceComplete() {
  stageInPlace = true;
}

void LevelRuntime::onStageOutOfPlaceComplete() {
  stageInPlace = false;
  if (auto* colours = stage ? stage->getComponent<StageColours>() : nullptr) colours->NewColour();
  // The stage jumps from the far left to the far right while it is out of place, ready for the
  // next move in to start from there.
  if (stage) stage->transform().setPosition(kStageReentry);
  if (auto* texture = findComponent<StageAnimTexture>(world(), names::Stage)) {
    texture->ResetOffset();
  }
  // Raised before the label, the choice of what comes next and the level name, which all read the
  // new number.
  ++currentSector;
  if (auto* label = findComponent<kv::TextMesh>(world(), "txtSectorNumber")) {
    char digits[16];
    // At least two digits: sector 7 shows as 07.
    std::snprintf(digits, sizeof digits, "%02d", currentSector);
    label->setText(digits);
  }
  onInbetweenStages();
  currentLevel = levelForSector(currentSector);
}

void LevelRuntime::onInbetweenStages() {
  // Bosses come in sector 2 and then in 4, 7, 10 and so on. Of the rest, even sectors such as 6
  // and 8 bring the stage straight back, and odd ones such as 3, 5 and 9 get the coin festival
  // first.
  if (currentSector == 2 || (currentSector - 1) % 3 == 0) {
    SpawnBoss();
  } else if (currentSector % 2 == 0) {
    shiftStageInPlace();
  } else {
    if (auto* coins = findComponent<CoinFormationSpawner>(world(), names::CoinSpawnPoint)) {
      coins->Create("CoinFestival");
    }
    shiftStageInPlaceAfterTravellingDistance(kCoinFestivalLength);
  }
}

void LevelRuntime::SpawnBoss() {
  BossSpawner* spawner = findComponent<BossSpawner>(world(), names::BossSpawnPoint);
  if (!spawner) return;
  // The callback may run long after this call, so it holds a reference it can test rather than a
  // bare pointer to a runtime that may be gone.
  kv::Ref<LevelRuntime> self(this);
  spawner->CreateBoss([self] {
    if (LevelRuntime* runtime = self.get()) runtime->onBossDeathCallback();
  });
}

void LevelRuntime::onBossDeathCallback() {
  if (kv::SceneObject* explosion = kv::Resources::current().loadTemplate(kBossExplosionTemplate)) {
    world().instantiate(*explosion, kBossExplosion, kv::kIdentityRotation);
  }
  // The stage's return does not depend on the explosion: it is asked for even if that template
  // cannot be loaded.
  shiftStageInPlaceAfterTravellingDistance(kPauseAfterBoss);
  if (auto* texture = findComponent<StageAnimTexture>(world(), names::Stage)) {
    texture->ResetOffset();
  }
}

void LevelRuntime::shiftStageInPlaceAfterTravellingDistance(float distanceTrigger) {
  // There is room for one pending request; a second call replaces the distance and the starting
  // point of the first.
  deltaDistanceTrigger = distanceTrigger;
  deltaDistanceAtStart = PlayerController::totalDistanceTravelled;
  monitorDeltaDistance = true;
}

void LevelRuntime::EnableCF() {
  if (CoinFestival) CoinFestival->setActive(true);
}

void LevelRuntime::RandomSpawnPowerup() {
  const char* chosen = nullptr;
  // Each test draws a new number, so the chances multiply: 0.5 for weapon speed, 0.5 * 0.4 = 0.2
  // for the weapon, and 0.3 * 0.25 = 0.075 shared equally by speed and shield. The remaining 0.225
  // spawns nothing.
  if (kv::Random::value() < 0.5f) {
    chosen = "Powerups/WeaponSpeedPowerup";
  } else if (kv::Random::value() > 0.6f) {
    chosen = "Powerups/WeaponPowerup";
  } else if (kv::Random::value() > 0.75f) {
    chosen = kv::Random::value() < 0.5f ? "Powerups/SpeedPowerup" : "Powerups/ShieldPowerup";
  }
  if (!chosen) return;
  if (kv::SceneObject* powerup = kv::Resources::current().loadTemplate(chosen)) {
    world().instantiate(*powerup, kPowerupPosition, kv::eulerToQuat(kPowerupRotation));
  }
}

kv::Color LevelRuntime::RandomColor() {
  // Drawn in separate statements, so the three channels take their random values in a fixed order.
  const float red = kv::Random::value();
  const float green = kv::Random::value();
  const float blue = kv::Random::value();
  return {red, green, blue, 1.0f};
}

void LevelRuntime::onApplicationFocus(bool focused) {
  // Only the loss of focus acts; getting it back does not resume the game from here.
  if (focused) return;
  kv::World& w = world();
  // On the home, pause and retry screens no pause is asked for, so an open pause screen does not
  // get a second request.
  if (w.find(names::HomeScreen) || w.find(names::PauseScreen) || w.find(names::RetryUI)) return;
  // The pause menu pauses the game; a scene without one simply carries on.
  if (kv::SceneObject* events = w.find(names::EventSystem)) kv::sendMessage(*events, "PauseGame");
}

}  // namespace game
