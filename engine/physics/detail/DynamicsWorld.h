#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace kv::physics {

// Bullet's dynamics world, with parked objects (see PhysicsRecords.h) left out of the bounds
// update of every step: they do not move, so their bounds need no computing. Their broad-phase
// entries are still handed their own bounds back each step, which Bullet takes as "still here";
// an entry left untouched for a step is moved into Bullet's tree of resting entries, and moving
// it there and back when it returns to play allocates.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
};

}  // namespace kv::physics
