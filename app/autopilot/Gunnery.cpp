#include "app/autopilot/Gunnery.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/SceneObject.h"
#include "game/run/PrimaryShot.h"
#include "game/run/ShotBehavior.h"
#include "game/run/Weapon.h"
#include "game/run/WeaponLaser.h"

namespace kv::app {
namespace {

// The mount that carries the primary gun (the others carry missiles, or nothing).
constexpr std::string_view kPrimaryMount = "Inner Left Weapon";
constexpr float kShotSpeed = game::ShotBehavior::kSpeed;

}  // namespace

void Gunnery::inspect(const SceneObject& ship) {
  damage_ = 0.0f;
  const Transform* mount = ship.transform().find(kPrimaryMount);
  const auto* gun = mount ? mount->object().getComponent<game::Weapon>() : nullptr;
  const SceneObject* shot = gun ? gun->shot.get() : nullptr;
  const auto* bullet = shot ? shot->getComponent<game::PrimaryShot>() : nullptr;
  if (!bullet) return;
  damage_ = bullet->enemyDamage;
  pierces_ = shot->getComponent<game::WeaponLaser>() != nullptr;
  reload_ = std::max(gun->reloadTime, gun->minReloadTime);
  // The gun fires once its time since the last shot has passed the reload time.
  nextShotIn_ = std::max(0.0f, gun->reloadTime - gun->timeSinceLastFire);
  muzzleX_ = mount->position().x;
}

void Gunnery::predictKills(std::span<const LinedUp> targets, float alignedIn, float horizon,
                           float reachX, std::vector<float>& deathTimes) const {
  deathTimes.assign(targets.size(), -1.0f);
  if (!armed()) return;
  healthLeft_.resize(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) healthLeft_[i] = targets[i].health;
  std::size_t front = 0;
  for (float fired = std::max(alignedIn, nextShotIn_); fired < horizon; fired += reload_) {
    // Each shot meets the nearest target still standing that it can reach; a laser goes on
    // through it to the next.
    for (std::size_t i = front; i < targets.size(); ++i) {
      const LinedUp& target = targets[i];
      if (healthLeft_[i] <= 0.0f) continue;
      const float aheadOfMuzzle = target.x - target.closing * fired - muzzleX_;
      if (aheadOfMuzzle < 0.0f) {
        if (i == front) ++front;  // it passed the gun unhurt
        continue;
      }
      if (target.stopsShots) break;
      const float meets = fired + aheadOfMuzzle / (kShotSpeed + target.closing);
      // A shot that leaves the screen before it gets there is gone.
      if (target.x - target.closing * meets > reachX) break;
      healthLeft_[i] -= damage_;
      if (healthLeft_[i] <= 0.0f) {
        deathTimes[i] = meets;
        if (i == front) ++front;
      }
      if (!pierces_) break;
    }
  }
}

}  // namespace kv::app
