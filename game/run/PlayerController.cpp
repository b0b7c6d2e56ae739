#include "game/run/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/continuation/AdvertHandler.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideScreen.h"
#include "game/run/BoxInView.h"
#include "game/run/CameraShake.h"
#include "game/run/DesktopSteering.h"
#include "game/run/DragTouchLayerMask.h"
#include "game/run/HitFeedback.h"
#include "game/run/LevelRuntime.h"
#include "game/run/RunSummaryText.h"
#include "game/run/ShipSpeed.h"
#include "game/run/Spaceship.h"
#include "game/scoring/ScoreRewards.h"
#include "game/scoring/UserInterface.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/PowerupInvincible.h"

namespace game {
namespace {

const kv::Name kSpeedBoost{"SpeedBoost"};
const kv::Vec3 kStartPosition{-5.0f, 1.5f, 0.0f};
const kv::Vec3 kStartRotation{0.0f, 90.0f, 0.0f};
constexpr float kTouchRayLength = 100.0f;
// The blow that dooms the ship is felt: a short hard jolt of the camera.
constexpr float kFatalHitShakeAmount = 0.5f;
constexpr float kFatalHitShakeSeconds = 0.35f;

kv::Vec3 safeNormalize(const kv::Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : kv::Vec3(0.0f);
}

void setActiveIfFound(kv::Name name, bool active) {
  if (kv::SceneObject* object = kv::World::current().find(name)) object->setActive(active);
}

}  // namespace

void PlayerController::describe(kv::FieldList& fields) {
  fields.KV_FIELD(sectorDistanceTravelled)
      .KV_FIELD(updateSectorDistance)
      .KV_FIELD(flightSpeed)
      .KV_FIELD(flightSpeedMin)
      .KV_FIELD(flightSpeedMax)
      .KV_FIELD(moveLerpMultiplier)
      .KV_FIELD(tiltDegrees)
      .KV_METHOD(EnemyHit)
      .KV_METHOD(ResumePlay)
      .KV_METHOD(ToggleHeight)
      .KV_METHOD(Fire)
      .KV_METHOD(RampSpeed)
      .KV_METHOD(DoTwitterPost)
      .KV_METHOD(CheckTwitterLoginToPost)
      .KV_METHOD(DoTwitterPostStory);
}

void PlayerController::resetStatics() {
  coinsCollected = 0;
  coinsBanked = 0;
  totalDistanceTravelled = 0.0f;
  totalDistanceTravelledWithoutBoosting = 0.0f;
  CanBoost = true;
  totalScore = 0.0f;
  totalKills = 0;
  boostTank = 0.5f;
  hasBoosted = false;
  screenshotTexture.reset();
}

void PlayerController::awake() {
  kv::World& w = world();
  SpaceBG1 = kv::Ref<kv::SceneObject>(w.find("SpaceBackground"));
  SpaceBG2 = kv::Ref<kv::SceneObject>(w.find("SpaceBackground_alt"));
  setActiveIfFound("SpaceBackground_bgcam", false);
  setActiveIfFound("SpaceBackground_alt_bgcam", false);
  setActiveIfFound("BackgroundCamera", false);
  if (auto* view = findComponent<kv::Camera>(w, names::Camera)) {
    view->clearFlags = kv::ClearFlags::SolidColor;
  }
  if (SpaceBG1) SpaceBG1->setActive(false);
  if (SpaceBG2) SpaceBG2->setActive(false);

  spaceship = kv::Ref<Spaceship>(getComponent<Spaceship>());
  rigidbody = kv::Ref<kv::Rigidbody>(getComponent<kv::Rigidbody>());
  if (kv::SceneObject* flash = w.find("CameraFlash")) {
    cameraFlash = kv::Ref<kv::SceneObject>(flash);
    cameraFlashImage = kv::Ref<kv::Image>(flash->getComponent<kv::Image>());
  }
  kv::SceneObject* dragPlane = w.find(names::DragPlane);
  plane = kv::Ref<kv::SceneObject>(dragPlane);
  if (auto* renderer = getComponent<kv::Renderer>()) {
    originalMaterials = renderer->materials();
    originalColors.clear();
    for (const kv::render::Material& material : originalMaterials) {
      originalColors.push_back(material.colour);
    }
  }
  auto* ownCollider = getComponent<kv::Collider>();
  auto* planeCollider = dragPlane ? dragPlane->getComponent<kv::Collider>() : nullptr;
  if (ownCollider && planeCollider) kv::Physics::ignoreCollision(*ownCollider, *planeCollider);
  if (kv::SceneObject* director = w.find(names::MasterEnemyCreator)) {
    masterEnemyPooler = kv::Ref<MasterEnemyCreator>(director->getComponent<MasterEnemyCreator>());
  }
  if (kv::SceneObject* events = w.find(names::EventSystem)) {
    userInterface = kv::Ref<UserInterface>(events->getComponent<UserInterface>());
  }
}

void PlayerController::start() {
  LevelRuntime::currentSector = 1;
  sectorDistanceTravelled = 0.0f;
  totalDistanceTravelled = 0.0f;
  totalDistanceTravelledWithoutBoosting = 0.0f;
  coinsCollected = 0;
  coinsBanked = 0;
  totalScore = 0.0f;
  totalKills = 0;
  hasBoosted = false;
  CanBoost = true;
  screenshotTexture.reset();

  const bool firstBackground = kv::Random::value() > 0.5f;
  if (SpaceBG1) SpaceBG1->setActive(firstBackground);
  if (SpaceBG2) SpaceBG2->setActive(!firstBackground);

  discreteYPos = {boundary.yMin, boundary.yMax};
  if (auto* mask = findComponent<DragTouchLayerMask>(world(), names::EventSystem)) {
    layerMask = mask->layerMask;
  }
  invokeRepeating(&PlayerController::RampSpeed, 1.0f, 1.0f);
}

void PlayerController::update() {
  if (isDying || isDead) return;
  const float d = kv::Time::deltaTime() * flightSpeed / 100.0f;
  if (updateSectorDistance) sectorDistanceTravelled += d;
  totalDistanceTravelled += d;
  if (!hasBoosted) totalDistanceTravelledWithoutBoosting = totalDistanceTravelled;
  // The clock stops for the pause screen, whose panel takes every finger and key: none of them
  // may steer, fire or boost the ship under it (a boost starting would even set the clock
  // going under the panel). A boost held into the pause is let go, so that only a finger or key
  // still down after it boosts again.
  if (kv::Time::timeScale() == 0.0f) {
    if (UserInterface* display = userInterface.get()) display->BoostButtonUp();
    return;
  }

  if (kv::Input::getButtonDown("Fire1") || kv::Input::getKeyDown(kv::Key::Space)) Fire();
  if (kv::Input::touchCount() == 0) {
    steerWithKeys();
    return;
  }
  steeringWithKeys_ = false;
  boostingWithKeys_ = false;
  readBoostFinger();
  steer();
}

void PlayerController::steerWithKeys() {
  // Behind the home screen the demonstration flies; the arrows there move the menus' focus.
  if (!kv::InputSystem::hasCurrent() || keptComponent<DemoMode>(object())) return;
  const kv::InputState& input = kv::InputSystem::current().state();
  const kv::Vec2 direction = DesktopSteering::direction(input);
  const bool boosting = DesktopSteering::boosting(input);
  if (UserInterface* display = userInterface.get()) {
    if (boosting && CanBoost) {
      hasBoosted = true;
      display->BoostButtonDown();
      boostingWithKeys_ = true;
    } else if (boostingWithKeys_) {
      display->BoostButtonUp();
      boostingWithKeys_ = false;
    }
  }
  if (direction == kv::Vec2(0.0f)) {
    // Let go: the ship rights itself where it is, as when a finger lifts.
    if (steeringWithKeys_) levelOut();
    steeringWithKeys_ = false;
    return;
  }
  // A push starts from where the ship is, not from where a finger last left the target.
  const kv::Vec3 from = steeringWithKeys_ ? moveToEndPoint : transform().position();
  steeringWithKeys_ = true;
  moveToEndPoint =
      DesktopSteering::moveTarget(from, direction, kv::Time::deltaTime(), boxOnScreen());
  followTarget();
}

void PlayerController::readBoostFinger() {
  UserInterface* display = userInterface.get();
  if (kv::Input::touchCount() >= 2 && CanBoost) {
    const kv::TouchPhase phase = kv::Input::getTouch(1).phase;
    if (phase == kv::TouchPhase::Began || phase == kv::TouchPhase::Moved ||
        phase == kv::TouchPhase::Stationary) {
      hasBoosted = true;
      if (display) display->BoostButtonDown();
    } else if (display) {
      display->BoostButtonUp();
    }
  } else if (display) {
    display->BoostButtonUp();
  }
}

bool PlayerController::castSteeringRay(kv::Vec3& hitPoint, bool& hitMask) const {
  hitMask = false;
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return false;
  const kv::Ray ray = camera->screenPointToRay(kv::Input::getTouch(0).position);
  kv::RaycastHit hit;
  if (!kv::Physics::raycast(ray, hit, kTouchRayLength, layerMask)) return false;
  if (hit.collider->object().name() == names::DragPlaneMask) {
    hitMask = true;
    return false;
  }
  hitPoint = hit.point;
  return true;
}

kv::Vec3 PlayerController::steeringTarget(const kv::Vec3& point) {
  const kv::SceneObject* dragged = selection.get();
  const float height = dragged ? dragged->transform().position().y : transform().position().y;
  const Boundary box = boxOnScreen();
  return {glm::clamp(point.x + 1.0f, box.xMin, box.xMax), glm::clamp(height, box.yMin, box.yMax),
          glm::clamp(point.z, box.zMin, box.zMax)};
}

void PlayerController::steer() {
  const kv::Touch touch = kv::Input::getTouch(0);
  kv::Vec3 hitPoint{0.0f};
  bool hitMask = false;
  switch (touch.phase) {
    case kv::TouchPhase::Began:
    case kv::TouchPhase::Stationary:
      // Over the mask or over nothing at all, a touch that begins (or rests) changes nothing.
      if (!castSteeringRay(hitPoint, hitMask)) return;
      selection = kv::Ref<kv::SceneObject>(&object());  // the rigid body's transform
      if (kv::SceneObject* dragPlane = plane.get()) {
        // Along the plane only: the ray meets the top of its thin box, and moving the box there
        // would lift it by half its thickness every frame the finger rests, until the point
        // under the finger is far from where the ship steers.
        const kv::Vec3 planeAt = dragPlane->transform().position();
        dragPlane->transform().setPosition({hitPoint.x, planeAt.y, hitPoint.z});
        dragdist = dragPlane->transform().position() - hitPoint;
      }
      moveToEndPoint = steeringTarget(hitPoint + dragdist);
      break;
    case kv::TouchPhase::Moved:
      if (!castSteeringRay(hitPoint, hitMask)) {
        if (hitMask) return;
        break;
      }
      moveToEndPoint = steeringTarget(hitPoint + dragdist);
      break;
    case kv::TouchPhase::Ended:
    case kv::TouchPhase::Canceled:
      levelOut();
      return;
  }
  // The ship follows the finger only on frames in which the touch began or moved: a finger on
  // glass is never perfectly still, so one that rests means to stop. A held mouse button rests
  // perfectly still while the player means "keep going there", so it follows on every frame.
  const bool heldMouse = touch.kind == kv::InputKind::Mouse;
  if (touch.phase == kv::TouchPhase::Stationary && !heldMouse) return;
  castSteeringRay(hitPoint, hitMask);
  if (hitMask) return;
  followTarget();
}

void PlayerController::levelOut() {
  if (tiltRoutine) {
    stopRoutine(tiltRoutine);
    tilting = false;
  }
  tiltRoutine = startRoutine(ApplyTilt(transform().eulerAngles().z, 0.0f, 0.2f));
}

void PlayerController::followTarget() {
  const float t = glm::clamp(kv::Time::deltaTime() * moveLerpMultiplier, 0.0f, 1.0f);
  const kv::Vec3 current = transform().position();
  const kv::Vec3 next = kv::lerp(current, moveToEndPoint, t);
  const float step = kv::Time::deltaTime() * moveLerpMultiplier;
  const float h = step * step * (3.0f - 2.0f * step);
  const float side = glm::dot(safeNormalize(current - moveToEndPoint), transform().right());
  const float roll = side < 0.0f ? -tiltDegrees : tiltDegrees;
  transform().setPosition(next);
  transform().setRotation(
      kv::slerp(transform().rotation(), kv::eulerToQuat({0.0f, 90.0f, roll}), h));
}

kv::Routine PlayerController::ApplyTilt(float startAngle, float endAngle, float overTime) {
  tilting = true;
  if (startAngle > 180.0f) startAngle -= 360.0f;
  const double startTime = kv::Time::time();
  while (kv::Time::time() < startTime + overTime) {
    const auto progress = static_cast<float>((kv::Time::time() - startTime) / overTime);
    transform().setEulerAngles({0.0f, 90.0f, kv::lerp(startAngle, endAngle, progress)});
    co_await kv::NextFrame{};
  }
  transform().setEulerAngles({0.0f, 90.0f, endAngle});
  tilting = false;
}

void PlayerController::fixedUpdate() {
  if (isDying) return;
  Fire();
  const float renderedX = transform().position().x;
  const Boundary box = boxOnScreen();
  if (kv::Rigidbody* body = rigidbody.get()) body->setPosition(box.clamp(body->position()));
  // A ship pushed back behind its box is destroyed, and so is one pushed against the left edge
  // of the screen, where the player sees it crushed; an edge that moved in by itself (a zoom
  // ending, a narrower window) moves the ship without counting as a push.
  const float pushedPast = std::min(box.xMin, leftEdgeBefore_) - kEdgeSlack;
  leftEdgeBefore_ = box.xMin;
  if (renderedX < boundary.xMin || renderedX < pushedPast) EnemyHit();
}

Boundary PlayerController::boxOnScreen() {
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return boundary;
  if (hullHalfSize_ == kv::Vec2(0.0f)) {
    // Measured once, level: the roll of a turn would make the limits wobble.
    if (const auto* hull = getComponent<kv::Renderer>()) {
      const kv::Vec3 extents = hull->bounds().extents;
      hullHalfSize_ = {extents.x, extents.z};
    }
  }
  // Along x also held in by one physics step of the fastest flight: an obstacle's push comes
  // after the clamp, and the ship is still drawn whole where that leaves it.
  const float push = flightSpeedMax * kv::Time::fixedDeltaTime();
  return boxInView(boundary, *camera, transform().position().y,
                   hullHalfSize_ + kv::Vec2(push, 0.0f));
}

void PlayerController::Fire() {
  if (Spaceship* guns = spaceship.get()) guns->Fire();
}

void PlayerController::onCollisionEnter(const kv::Collision& collision) {
  const kv::SceneObject* other = collision.object;
  if (other && (other->compareTag(tags::Enemy) || other->compareTag(tags::EnemyShot))) EnemyHit();
}

void PlayerController::onBecameInvisible() {
  EnemyHit();
}

void PlayerController::RampSpeed() {
  if (isDead || isDying) return;
  const kv::SceneObject& ship = object();
  // The demonstration and the guide fly at the speed they set.
  if (isSpeeding(ship) || keptComponent<DemoMode>(ship) || GuideScreen::GuideMode) return;
  if (flightSpeed < flightSpeedMax) {
    flightSpeed += 0.02f;
    if (MasterEnemyCreator* director = masterEnemyPooler.get();
        director && director->SpawnTime > 0.55f) {
      director->SpawnTime -= 0.003f;
    }
  }
}

void PlayerController::EnemyHit() {
  if (isDead) return;
  if (getComponent<PowerupInvincible>() || kv::hasComponentNamed(object(), kSpeedBoost)) return;
  kv::World& w = world();
  if (isDying) {
    // The final hit: the world stops, the results are recorded once.
    flightSpeed = 0.0f;
    if (kv::SceneObject* explosion =
            kv::Resources::current().loadTemplate("ExplosionMobileForce")) {
      w.instantiate(*explosion, transform().position(), transform().rotation());
    }
    hideHull();
    // One whole: records, lifetime sums and currencies land together or not at all. What did
    // not land is offered again when a continued run ends.
    if (ScoreRewards::ReportRun({static_cast<int>(totalScore), totalDistanceTravelled, totalKills,
                                 coinsCollected, distanceInLifetime_, killsInLifetime_})) {
      distanceInLifetime_ = totalDistanceTravelled;
      killsInLifetime_ = totalKills;
      coinsBanked = coinsCollected;
    }
    isDead = true;
    return;
  }
  if (object().activeInHierarchy()) startRoutine(DoFBScreenshot());
  if (auto* animator = findComponent<kv::Animator>(w, names::LeaderboardLine)) {
    animator->setSpeed(0.0f);
  }
  isDying = true;
  CameraShake::jolt(w, kFatalHitShakeAmount, kFatalHitShakeSeconds);
  if (auto* feedback = getComponent<HitFeedback>()) feedback->shipDoomed();
  lastFlightSpeed = flightSpeed;
  if (kv::Rigidbody* body = rigidbody.get()) body->freezeRotation(false);
  setEngineParticlesVisible(false);
  if (object().activeInHierarchy()) startRoutine(DoDeath());
}

void PlayerController::setEngineParticlesVisible(bool visible) {
  for (kv::Name side : {names::EngineParticlesRight, names::EngineParticlesLeft}) {
    kv::Transform* child = transform().find(side.view());
    if (!child) continue;
    if (auto* particles = child->object().getComponent<kv::ParticleSystemRenderer>()) {
      particles->setEnabled(visible);
    }
  }
}

void PlayerController::hideHull() {
  std::vector<kv::Renderer*> renderers;
  object().getComponentsInChildren(renderers);
  for (kv::Renderer* renderer : renderers) {
    if (!renderer->enabled()) continue;
    renderer->setEnabled(false);
    hiddenHull_.emplace_back(renderer);
  }
}

void PlayerController::showHull() {
  for (const kv::Ref<kv::Renderer>& hidden : hiddenHull_) {
    if (kv::Renderer* renderer = hidden.get()) renderer->setEnabled(true);
  }
  hiddenHull_.clear();
}

void PlayerController::setSpawnPointsActive(bool active, bool includingCoins) {
  std::vector<kv::SceneObject*> spawnPoints;
  world().findAllWithTag(tags::SpawnPoint, spawnPoints);
  for (kv::SceneObject* point : spawnPoints) {
    if (auto* creator = point->getComponent<GenericObstacleCreator>()) creator->active = active;
    if (auto* formations = point->getComponent<FormationSpawner>()) formations->active = active;
    if (includingCoins) {
      if (auto* coins = point->getComponent<CoinFormationSpawner>()) coins->active = active;
    }
  }
}

kv::Routine PlayerController::DoDeath() {
  kv::World& w = world();
  if (kv::SceneObject* explosion = kv::Resources::current().loadTemplate("psExplosion")) {
    w.instantiate(*explosion, transform().position(), transform().rotation());
  }
  setSpawnPointsActive(false, true);
  if (MasterEnemyCreator* director = masterEnemyPooler.get()) director->setEnabled(true);
  // The ship and the stage glide to a stop.
  kv::TweenSystem::current()
      .value(&object(), flightSpeed, 0.0f, 1.0f, [this](float speed) { TweenSlowTravel(speed); })
      .ease(kv::Ease::InQuad);
  co_await kv::WaitSeconds{2.0f};
  EnemyHit();
  if (kv::SceneObject* screen = kv::Resources::current().loadTemplate("RetryUI_droid")) {
    kv::SceneObject* retry = w.instantiate(*screen, kv::Vec3(0.0f), kv::kIdentityRotation);
    retry->setName(names::RetryUI);
  }
  if (auto* points = findComponent<kv::Text>(w, "RetryUIDistanceText")) {
    points->setText(pointsText(totalScore));
  }
  if (auto* miles = findComponent<kv::Text>(w, "RetryUIMilesText")) {
    miles->setText(milesText(totalDistanceTravelled));
  }
  AdvertHandler::AddDeath();
}

void PlayerController::ResumePlay() {
  kv::World& w = world();
  if (kv::SceneObject* retry = w.find(names::RetryUI)) w.destroy(retry);
  flightSpeed = lastFlightSpeed;
  isDying = false;
  isDead = false;
  AdvertHandler::LastWatchedRewardAd = false;
  if (auto* animator = findComponent<kv::Animator>(w, names::LeaderboardLine)) {
    animator->setSpeed(1.0f);
  }
  if (auto* box = findComponent<kv::BoxCollider>(w, names::Stage)) box->setEnabled(false);
  showHull();
  if (auto* feedback = getComponent<HitFeedback>()) feedback->runGoesOn();
  setEngineParticlesVisible(true);
  // Coin formation spawners stay off for the rest of the run.
  setSpawnPointsActive(true, false);
  if (MasterEnemyCreator* director = masterEnemyPooler.get()) director->setEnabled(true);
  object().addComponent<PowerupInvincible>()->EnableInvincibility(5.0f);
  transform().setEulerAngles(kStartRotation);
  transform().setPosition(kStartPosition);
  if (kv::Rigidbody* body = rigidbody.get()) {
    body->setPosition(kStartPosition);
    body->setRotation(kv::eulerToQuat(kStartRotation));
    body->freezeRotation(true);
    body->setVelocity(kv::Vec3(0.0f));
  }
}

void PlayerController::ToggleHeight() {
  kv::SceneObject* dragPlane = plane.get();
  kv::Vec3 position = transform().position();
  if (toggleHeight) {
    moveToY = discreteYPos[0];
    if (dragPlane) dragPlane->transform().translate({0.0f, -discreteYPos[1], 0.0f});
    position.y = discreteYPos[0];
    toggleHeight = false;
  } else {
    moveToY = discreteYPos[1];
    if (dragPlane) dragPlane->transform().translate({0.0f, discreteYPos[1], 0.0f});
    position.y = discreteYPos[1];
    toggleHeight = true;
  }
  transform().setPosition(position);
  if (kv::Input::touchCount() == 0) return;
  selection = kv::Ref<kv::SceneObject>(&object());
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return;
  kv::RaycastHit hit;
  if (!kv::Physics::raycast(camera->screenPointToRay(kv::Input::getTouch(0).position), hit,
                            kTouchRayLength, layerMask)) {
    return;
  }
  // The lane's height holds the ship; whether it may turn is left as it was.
  if (kv::Rigidbody* body = rigidbody.get()) {
    body->constraints |= kv::RigidbodyConstraints::FreezePosition;
  }
  const kv::Vec3 at = transform().position();
  transform().setPosition({glm::clamp(at.x, boundary.xMin, boundary.xMax),
                           glm::clamp(moveToY, boundary.yMin, boundary.yMax),
                           glm::clamp(at.z, boundary.zMin, boundary.zMax)});
}

void PlayerController::updateCameraFlashOpacity(float val, float /*ratio*/) {
  if (kv::Image* image = cameraFlashImage.get()) image->color = kv::Color(1.0f, 1.0f, 1.0f, val);
}

void PlayerController::updatePolaroidOpacity(float val, float /*ratio*/) {
  if (kv::Image* image = polaroidFadeImage.get())
    image->color = kv::Color(0.78f, 0.78f, 0.78f, val);
}

double PlayerController::QuadEaseInOut(double t, double b, double c, double d) {
  t /= d / 2.0;
  if (t < 1.0) return c / 2.0 * t * t + b;
  return -c / 2.0 * ((t - 1.0) * (t - 3.0) - 1.0) + b;
}

float PlayerController::QuintEaseInOut(float t, float b, float c, float d) {
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t * t * t * t + b;
  t -= 2.0f;
  return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
}

}  // namespace game
