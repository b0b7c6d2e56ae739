#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Transform;
}

namespace game {

// What the two twin-rocket carriers share: an enemy model with the children "RocketLeft" and
// "RocketRight" fires a missile from the left side 1 s after it is switched on and from the
// right 3 s after, each every 6 s, while it is on screen at least 2 units ahead of a living
// ship. The side's rocket disappears as it leaves and is back 4 s later, fired or not. The two
// carriers differ in where the missile starts, whether it is marked as enemy fire and whether
// it makes a sound.
class TwinRocketCarrier : public kv::Behaviour {
 public:
  using Self = TwinRocketCarrier;  // for the shared field declaration
  static constexpr float kLeftFirstDelay = 1.0f;
  static constexpr float kRightFirstDelay = 3.0f;
  static constexpr float kFiringPeriod = 6.0f;
  static constexpr float kRocketBackAfter = 4.0f;
  static constexpr float kLeadNeeded = 2.0f;
  static constexpr const char* kMissileTemplate = "EnemiesAir/ChubbyMissle";

  kv::Ref<kv::SceneObject> player;
  kv::Ref<kv::SceneObject> lr;
  kv::Ref<kv::SceneObject> rr;
  bool isActive = false;
  float shotSpeed = 1.0f;
  bool aimAtPlayer;

  static void describe(kv::FieldList& fields);

  void FireLeftRocket();
  void FireRightRocket();
  void EnableLeftRocket();
  void EnableRightRocket();

 protected:
  explicit TwinRocketCarrier(bool aimsAtPlayer) : aimAtPlayer(aimsAtPlayer) {}

  enum class Side { Left, Right };
  // Where the missile of `side` starts and how it is turned before it is aimed.
  virtual void placeMissile(kv::SceneObject& missile, const kv::Transform& rocket) const = 0;
  // Whether the missile is marked as enemy fire.
  virtual bool marksMissile() const = 0;
  // After a launch (a sound, for one of them).
  virtual void launched() {}

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  kv::Transform* rocket(Side side) const;
  void fire(Side side);
  void showRocket(Side side, bool shown);
};

}  // namespace game
