#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "game/run/Boundary.h"

namespace kv {
class Image;
class Renderer;
class Rigidbody;
namespace render {
class Texture;
}
}  // namespace kv

namespace game {

class MasterEnemyCreator;
class Spaceship;
class UserInterface;

// Makes the equipped spaceship the player's ship: touch steering inside its box with a roll,
// automatic fire, the run distance, the speed ramp, and the two-stage death that ends in the
// retry screen. It owns the run statistics, which the rest of the game reads and adds to.
class PlayerController : public kv::Behaviour {
  KV_BEHAVIOUR(PlayerController)
 public:
  // ---- run statistics (one set for the whole process) -----------------------------------
  static inline int coinsCollected = 0;
  // Of coinsCollected, the coins that the final hit has banked already (into the balance and the
  // lifetime count); the end-of-run screen banks the rest.
  static inline int coinsBanked = 0;
  static inline float totalDistanceTravelled = 0.0f;
  static inline float totalDistanceTravelledWithoutBoosting = 0.0f;
  static inline bool CanBoost = true;
  static inline float totalScore = 0.0f;
  static inline int totalKills = 0;
  // The only statistic that carries over from one run to the next.
  static inline float boostTank = 0.5f;
  static inline bool hasBoosted = false;
  static inline std::shared_ptr<const kv::render::Texture> screenshotTexture;

  // ---- the ship ----------------------------------------------------------------------------
  kv::Ref<Spaceship> spaceship;
  kv::Ref<kv::Rigidbody> rigidbody;
  float sectorDistanceTravelled = 0.0f;
  bool updateSectorDistance = true;
  bool watchedAdvertToResume = false;
  float flightSpeed = 9.0f;
  float flightSpeedMin = 9.0f;
  float flightSpeedMax = 25.0f;
  float lastFlightSpeed = 0.0f;
  kv::render::MaterialList originalMaterials;
  std::vector<kv::Color> originalColors;
  std::array<float, 2> discreteYPos{0.0f, 0.0f};
  float moveToY = 0.0f;
  bool isDying = false;
  bool isDead = false;
  bool toggleHeight = false;
  kv::LayerMask layerMask;
  Boundary boundary;
  kv::Vec3 moveToEndPoint{0.0f};
  kv::Ref<kv::SceneObject> plane;
  kv::Ref<kv::SceneObject> selection;
  kv::Vec3 dragdist{0.0f};
  float moveLerpMultiplier = 20.0f;
  float tiltDegrees = 35.0f;
  kv::RoutineHandle tiltRoutine;
  bool tilting = false;
  kv::Ref<kv::SceneObject> cameraFlash;
  kv::Ref<kv::Image> cameraFlashImage;
  kv::Ref<kv::Image> polaroidFadeImage;
  kv::Ref<MasterEnemyCreator> masterEnemyPooler;
  kv::Ref<UserInterface> userInterface;
  kv::Ref<kv::SceneObject> SpaceBG1;
  kv::Ref<kv::SceneObject> SpaceBG2;
  bool CheckTwitterLogin = false;

  static void describe(kv::FieldList& fields);
  // Puts the run statistics back to how a fresh process has them.
  static void resetStatics();

  // ---- operations -------------------------------------------------------------------------
  void EnemyHit();
  void ResumePlay();
  void ToggleHeight();
  void Fire();
  void AddScore(float score) { totalScore += score; }
  float GetScore() const { return totalScore; }
  void TweenSlowTravel(float speed) { flightSpeed = speed; }
  void RampSpeed();
  kv::Routine ApplyTilt(float startAngle, float endAngle, float overTime);
  kv::Routine DoDeath();
  // Started by the first hit: a moment later the frame as drawn becomes the run's picture,
  // screenshotTexture (none when nothing is drawn, as in a headless run).
  kv::Routine DoFBScreenshot();

  // ---- sharing the run (the retry screen's "TwitterShareButton") -------------------------
  // Posts once logged in to Twitter; logged out, it logs in and posts once the login is seen.
  void DoTwitterPost();
  // The login poll: posts once the login has completed.
  void CheckTwitterLoginToPost();
  // The run's text and picture to the social profiles, which ask the player to confirm.
  void DoTwitterPostStory();
  void updateCameraFlashOpacity(float val, float ratio);
  void updatePolaroidOpacity(float val, float ratio);
  static double QuadEaseInOut(double t, double b, double c, double d);
  static float QuintEaseInOut(float t, float b, float c, float d);

 private:
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const kv::Collision& collision) override;
  void onBecameInvisible() override;

  void readBoostFinger();
  void steer();
  // Arrow keys, WASD and a gamepad, while no touch or mouse button steers.
  void steerWithKeys();
  // One frame of the ship's approach to moveToEndPoint, banking to the side it goes.
  void followTarget();
  // Rights the ship's roll over a moment once steering lets go.
  void levelOut();
  // Casts the steering ray; false when it hit nothing or the mask (steering stops).
  bool castSteeringRay(kv::Vec3& hitPoint, bool& hitMask) const;
  kv::Vec3 steeringTarget(const kv::Vec3& point);
  // The box as far as the main camera shows it, so that the ship is always drawn whole.
  Boundary boxOnScreen();
  void setEngineParticlesVisible(bool visible);
  // The wreck is gone in the final explosion rather than left drawn whole under the retry
  // screen; a continued run shows again exactly what was hidden.
  void hideHull();
  void showHull();
  void setSpawnPointsActive(bool active, bool includingCoins);

  // What this run has already given the lifetime records, for when a continued run ends.
  float distanceInLifetime_ = 0.0f;
  int killsInLifetime_ = 0;
  bool steeringWithKeys_ = false;
  bool boostingWithKeys_ = false;
  std::vector<kv::Ref<kv::Renderer>> hiddenHull_;
  // The ship's half length and half width, for keeping it whole on the screen.
  kv::Vec2 hullHalfSize_{0.0f};
  // The screen's left edge in the box at the last physics step.
  float leftEdgeBefore_ = std::numeric_limits<float>::max();
  // What a clamp and a physics step may leave of a ship held at the edge without a push.
  static constexpr float kEdgeSlack = 0.01f;
};

}  // namespace game
