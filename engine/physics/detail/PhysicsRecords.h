#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/physics/CollisionRules.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/ColliderGeometry.h"

// What the world keeps per collider and per body. A Bullet collision object's user index says
// which of the two its user pointer is.
//
// Colliders and bodies out of play (disabled, or destroyed and waiting to be used again) keep
// their Bullet objects in Bullet's world, parked far from everything: taking an object out of
// Bullet's broad phase and putting it back allocates each way. A parked object is marked with
// Bullet's DISABLE_SIMULATION state, which Bullet's dynamics also skip, and every filter and
// query of ours skips it too (see inPlay).
namespace kv::physics {

struct BodyRecord;

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
  ColliderRecord(ColliderId id_, const ColliderDesc& desc, const CollisionRules& rules_)
      : id(id_),
        key(desc.userKey),
        geometry(desc.shape),
        trigger(desc.trigger),
        enabled(desc.enabled),
        layer(desc.layer),
        rules(&rules_) {}

  // Starts over as a new collider, keeping the Bullet shape (which `desc` must fit in place) and
  // the parked collision object: everything else is as a fresh record has it.
  void reuse(ColliderId newId, const ColliderDesc& desc);

  ColliderId id;
  std::uint64_t key;
  ColliderGeometry geometry;
  bool trigger;
  bool enabled;
  int layer;
  const CollisionRules* rules;  // read by Bullet's child-shape filter, which sees only shapes

  BodyRecord* body = nullptr;
  Pose pose;       // world pose of the object, for a collider without a body
  Pose localPose;  // pose relative to the body, for an attached collider

  // Its own collision object, for a collider without a body or a trigger on a body. A solid
  // collider on a body is instead part of the body's shape, as child `childIndex` of the
  // compound or (when it is the only one) as the whole shape. Once made, the object stays in
  // Bullet's world, parked while it is not in use.
  std::unique_ptr<btCollisionObject> object;
  int childIndex = -1;
  bool placed = false;          // in the Bullet world, as its own object or as a child
  ColliderRecord* self = this;  // lets a lone collider be viewed as a one-element span

  bool onDynamicBody() const;
  bool usesOwnObject() const { return body == nullptr || trigger; }
  bool ownObjectInPlay() const { return placed && usesOwnObject(); }
  // Where the shape sits relative to `frame` (the object's pose or the local pose on a body).
  btTransform shapeTransform(const Pose& frame) const;
  btTransform worldTransform() const;
};

struct BodyRecord {
  BodyId id;
  float mass = 1.0f;
  bool useGravity = true;
  bool kinematic = false;
  Axes frozenPosition = Axes::None;
  Axes frozenRotation = Axes::None;
  // A body with exactly one solid collider uses that collider's shape as its own: Bullet builds
  // a compound pair's bookkeeping on the heap each time two objects start to overlap, and most
  // bodies have a single collider. The Bullet body then sits at the shape's centre,
  // `shapeFrame` away from the object's origin; with a compound (or no shape) the two coincide.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  btTransform shapeFrame = btTransform::getIdentity();
  std::vector<ColliderRecord*> attached;  // every attached collider, by id
  std::vector<ColliderRecord*> solids;    // the body's solid colliders, by child index

  bool usesCompound() const { return solids.size() != 1; }
  // Where the object carrying the body is, given where Bullet's body is.
  btTransform objectTransform(const btTransform& bulletTransform) const {
    return bulletTransform * shapeFrame.inverse();
  }
  btTransform objectTransform() const { return objectTransform(rigid->getWorldTransform()); }
};

inline bool ColliderRecord::onDynamicBody() const {
  return body != nullptr && !body->kinematic;
}

// The colliders a collision object stands for: one, or a body's solid colliders.
inline std::span<ColliderRecord* const> collidersOf(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyObject) {
    return static_cast<const BodyRecord*>(object.getUserPointer())->solids;
  }
  return {&static_cast<ColliderRecord*>(object.getUserPointer())->self, 1};
}

// The collider behind a contact or ray result on `object`; `childIndex` names the compound
// child for a body. Null when the index does not name a current child.
inline ColliderRecord* colliderAt(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() == kBodyObject) {
    const auto& solids = static_cast<const BodyRecord*>(object.getUserPointer())->solids;
    if (solids.size() == 1) return solids.front();  // the body's whole shape
    if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return nullptr;
    return solids[static_cast<std::size_t>(childIndex)];
  }
  return static_cast<ColliderRecord*>(object.getUserPointer());
}

// The body a collision object moves with, or null for a collider without one.
inline const BodyRecord* ownerOf(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyObject) {
    return static_cast<const BodyRecord*>(object.getUserPointer());
  }
  return static_cast<const ColliderRecord*>(object.getUserPointer())->body;
}

// Whether a collision object takes part in the world (is not parked).
inline bool inPlay(const btCollisionObject& object) {
  return object.getActivationState() != DISABLE_SIMULATION;
}

inline bool mayTouch(const ColliderRecord& a, const ColliderRecord& b) {
  return a.rules->allows(a.layer, a.id, b.layer, b.id);
}

}  // namespace kv::physics
