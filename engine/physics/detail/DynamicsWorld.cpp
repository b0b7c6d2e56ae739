/*
 * Refreshes the broad-phase bounds of the world's collision objects: those in play get newly
 * computed bounds, while parked ones have the bounds stored in their own proxy written back
 * unchanged.
 */
#include "engine/physics/detail/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include "engine/physics/detail/PhysicsRecords.h"

namespace kv::physics {

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (inPlay(*object)) {
      updateSingleAabb(object);
    } else {
      btBroadphaseProxy* entry = object->getBroadphaseHandle();
      m_broadphasePairCache->setAabb(entry, entry->m_aabbMin, entry->m_aabbMax, m_dispatcher1);
    }
  }
}

}  // namespace kv::physics
