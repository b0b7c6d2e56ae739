#pragma once

#include <span>
#include <vector>

namespace kv {
class SceneObject;
}

namespace kv::app {

// Something lined up with the ship's gun: an enemy the bullets can kill, or a barrier that
// stops them. Its distance ahead is along x; `closing` is how fast that distance shrinks.
struct LinedUp {
  float x = 0.0f;
  float closing = 0.0f;
  float health = 0.0f;
  bool stopsShots = false;
};

// The ship's primary gun as the pilot knows it: what one shot does, how often the gun fires,
// when it fires next and where its shots start. The guns fire by themselves straight ahead
// (+x); the pilot only chooses what is in front of them.
class Gunnery {
 public:
  // Reads the gun of `ship` as it is now (a powerup may have changed it).
  void inspect(const SceneObject& ship);

  // When each of `targets` (sorted nearest first) dies if the ship keeps them lined up from
  // `alignedIn` seconds on, looking `horizon` seconds ahead: its time, or a negative value
  // when it survives that long. Shots die where they leave the screen, at `reachX`.
  void predictKills(std::span<const LinedUp> targets, float alignedIn, float horizon, float reachX,
                    std::vector<float>& deathTimes) const;

  bool armed() const { return damage_ > 0.0f; }
  float muzzleX() const { return muzzleX_; }

 private:
  float damage_ = 0.0f;
  float reload_ = 1.0f;
  float nextShotIn_ = 0.0f;
  float muzzleX_ = 0.0f;
  bool pierces_ = false;  // lasers go through every enemy they hit
  mutable std::vector<float> healthLeft_;
};

}  // namespace kv::app
