#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {
class Collider;
}

namespace kv::app {

// One thing the pilot sees ahead, as its collider's world box and how its object moved since
// the frame before.
struct Sighting {
  enum class Kind {
    Hazard,  // touching it destroys the ship, or it pushes the ship about
    Coin,
    Pickup,  // a powerup to fly through
  };

  RefBase collider;
  Kind kind = Kind::Hazard;
  // Where the collider's object stands: it moves every frame, while the box is the physics'
  // view of it, which moves only on frames with a physics step.
  Vec3 position{0.0f};
  Vec3 centre{0.0f};
  Vec3 extents{0.0f};
  Vec3 velocity{0.0f};
  // Enemy shots keep their heading; everything else may turn or stop (entries, sweeps).
  bool ballistic = false;
  // An enemy the guns can kill, and the health it has left (0 for any other sighting).
  bool shootable = false;
  float health = 0.0f;
  // Obstacles and poles stop the ship's bullets.
  bool stopsShots = false;
};

// What lies ahead of the ship this frame: hazards, enemies, coins and powerups, each with its
// velocity, estimated from where the same collider was the frame before. Everything is read
// from the scene the way the player sees it; nothing is changed.
class Surroundings {
 public:
  // Looks at the stretch of the play area from just behind the ship to beyond the spawn
  // points. `stageSpeed` is how fast things that have just appeared are assumed to come.
  void look(const Vec3& ship, float stageSpeed);

  const std::vector<Sighting>& sightings() const { return sightings_; }

 private:
  // Where the collider was seen last frame, or null.
  const Sighting* previousOf(const RefBase& collider);
  bool describe(const Collider& collider, Sighting& out) const;
  void splitAtSwitch(const Sighting& door, float switchZ);

  std::vector<Collider*> colliders_;
  std::vector<Sighting> sightings_;
  std::vector<Sighting> previous_;
  std::size_t previousCursor_ = 0;
};

}  // namespace kv::app
