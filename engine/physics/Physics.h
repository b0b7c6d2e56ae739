#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace kv {

class Collider;

// The game's questions to the current physics system. Queries see the world as the last step
// left it, plus what changed since through a Rigidbody, and colliders that went live since
// (with the fields and transforms they have at the time of the query). Other transforms moved
// since are seen after the next step. Triggers are hit and found like solid colliders.
class Physics {
 public:
  Physics() = delete;

  // The nearest collider on a layer in `mask` that the ray meets within `maxDistance`.
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask = {});
  // Colliders on layers in `mask` overlapping the volume, in a stable order (the order they
  // first entered the world). `out` is cleared first and keeps its capacity.
  static void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                            LayerMask mask = {});
  static void overlapBox(Vec3 center, Vec3 halfExtents, const Quat& rotation,
                         std::vector<Collider*>& out, LayerMask mask = {});

  // The two neither push each other nor report touching; a pair touching now ends with an exit
  // after the next step. Both must have been live (so the world knows them); otherwise it is
  // logged and refused. The pair stays ignored until either collider is destroyed.
  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 gravity();
  static void setGravity(Vec3 gravity);
};

}  // namespace kv
