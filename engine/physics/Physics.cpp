/*
 * Forwards the game's calls to the current PhysicsSystem and keeps no state. Queries and pair
 * ignores go through the system, which maps between components and world ids; layer rules and
 * gravity go straight to its world. A PhysicsSystem must exist before any call.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace kv {

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
  // On a miss `hit` keeps its old contents.
  return PhysicsSystem::current().raycast(ray, hit, maxDistance, mask);
}

void Physics::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                            LayerMask mask) {
  PhysicsSystem::current().overlapSphere(center, radius, out, mask);
}

void Physics::overlapBox(Vec3 center, Vec3 halfExtents, const Quat& rotation,
                         std::vector<Collider*>& out, LayerMask mask) {
  PhysicsSystem::current().overlapBox(center, halfExtents, rotation, out, mask);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsSystem::current().ignoreCollision(a, b, ignore);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The world stores whether layers collide, so ignore = true is passed as false.
  PhysicsSystem::current().world().setLayersCollide(layerA, layerB, !ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
  return !PhysicsSystem::current().world().layersCollide(layerA, layerB);
}

Vec3 Physics::gravity() {
  return PhysicsSystem::current().world().gravity();
}

void Physics::setGravity(Vec3 gravity) {
  PhysicsSystem::current().world().setGravity(gravity);
}

}  // namespace kv
