#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace kv {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Keeps the physics world in step with the live Collider and Rigidbody components and runs it.
// The Engine calls fixedStep after each step's fixed updates:
//   1. push: colliders and bodies take their fields, layers, and (when their transform changed)
//      their poses and scales; kinematic bodies travel to their transforms, dynamic ones are
//      teleported there;
//   2. the world steps;
//   3. dynamic bodies (and kinematic ones moved by movePosition / moveRotation) write their
//      poses back to their transforms;
//   4. the step's collision and trigger events go to the live behaviours of both colliders'
//      objects, and of their bodies' objects where those differ, in the world's order (by
//      collider ids, so by the order colliders first went live). An event is skipped once
//      either collider or its object is being destroyed, also when that happened earlier in
//      the same dispatch.
// Steady play allocates nothing here: lists and query buffers keep their capacity.
class PhysicsSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem& current();
  static bool hasCurrent();

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

  void fixedStep(float dt);

  // What Physics forwards to.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask);
  void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask);
  void overlapBox(Vec3 center, Vec3 halfExtents, const Quat& rotation, std::vector<Collider*>& out,
                  LayerMask mask);
  // Colliders that have not entered the world yet take the rule when they do.
  void ignoreCollision(Collider& a, Collider& b, bool ignore);

  // The component behind a world id; null when it is gone.
  Collider* colliderOf(ColliderId id) const;

 private:
  // Live bodies by the object that carries them, sorted by object (bodyOnObject_). A flat list:
  // bodies that come and go in play (missiles) cost nothing once it has grown.
  struct BodyOnObject {
    const SceneObject* object;
    Rigidbody* body;
  };

  void applyPendingIgnores();
  friend class Collider;
  friend class Rigidbody;

  void colliderLive(Collider& collider);
  void colliderDormant(Collider& collider);
  void colliderDestroyed(Collider& collider);
  void bodyLive(Rigidbody& body);
  void bodyDormant(Rigidbody& body);

  void pushColliders();
  void pushFreshColliders();
  void pushCollider(Collider& collider, bool moved, bool quiet = false);
  void createInWorld(Collider& collider);
  void refreshShape(Collider& collider, bool quiet);
  void refreshAttachments();
  void attach(Collider& collider);
  void detach(Collider& collider);
  void pushPose(Collider& collider);
  void pushBodies();
  void pushFields(Rigidbody& body);
  void writeBack();
  void dispatchEvents();
  Rigidbody* bodyFor(const SceneObject& object) const;

  PhysicsWorld world_;
  std::vector<Collider*> colliders_;  // every collider that has been live and still exists
  std::vector<Rigidbody*> bodies_;    // live bodies
  std::vector<BodyOnObject> bodyOnObject_;
  // Colliders that went live since the last step. Code that adds a collider sets its fields
  // right after, so these are brought up to date again before each query.
  std::vector<Collider*> fresh_;
  // Ignore rules asked for before both colliders were in the world.
  struct PendingIgnore {
    Ref<Collider> a;
    Ref<Collider> b;
    bool ignore;
  };
  std::vector<PendingIgnore> pendingIgnores_;
  // A body came or went: every live collider looks for its body again before it is next used.
  bool attachmentsStale_ = false;
  std::vector<ColliderId> found_;
};

}  // namespace kv
