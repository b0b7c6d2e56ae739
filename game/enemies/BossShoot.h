#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;

// A boss's gun: every `reloadTime` seconds, while the ship lives, one volley whose pattern
// grows richer with the sector — one straight shot up to sector 5, a straight and an aimed
// shot up to 10, a three-shot fan with a slow centre up to 15, and from 16 on any of the six
// patterns at random. Shots are new copies of `shot` flying on physics bodies.
class BossShoot : public kv::Behaviour {
  KV_BEHAVIOUR(BossShoot)
 public:
  using Volley = void (*)(BossShoot&);
  static constexpr std::size_t kVolleyCount = 6;
  static constexpr float kShotHeight = 2.0f;
  // Side shots of a fan leave at 10 degrees from straight left, the inner pair of the
  // five-shot fan at 5 degrees and half speed.
  static constexpr float kCos10 = 0.984807753012208f;
  static constexpr float kSin10 = 0.17364817766693041f;
  static constexpr float kCos5 = 0.9961946980917455f;
  static constexpr float kSin5 = 0.08715574274765812f;

  kv::Ref<kv::SceneObject> pc;
  kv::Ref<kv::SceneObject> shot;
  float reloadTime = 2.0f;
  float shotSpeed = 1.75f;
  float timeSinceLastFire = 0.5f;
  kv::Vec3 shotPosition{0.0f};
  // In the order of volleyForSector's indices.
  std::array<Volley, kVolleyCount> shotMethods{};

  static void describe(kv::FieldList& fields);
  // The index into shotMethods for `sector`; -1 from sector 16 on, where every volley is drawn
  // at random.
  static int volleyForSector(int sector);

  kv::SceneObject* createShot();
  kv::SceneObject* singleShot();
  kv::SceneObject* singleShotAimed();
  void singleShotCombo();
  void fanShot();
  void fanShotSlowPoke();
  void fanShotSlowPokes();

 private:
  void start() override;
  void update() override;

  const PlayerController* ship() const;
  // The speed of a straight shot.
  float shotSpeedNow() const;
  // A straight shot given another velocity.
  void singleShotAt(const kv::Vec3& velocity);
};

}  // namespace game
