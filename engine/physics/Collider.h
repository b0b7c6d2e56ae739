#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsTypes.h"

namespace kv {

class PhysicsSystem;
class Rigidbody;

// A shape of an object in the physics world, on the object's layer. A collider under a live
// Rigidbody (on its own object or the nearest ancestor) rides on that body at its pose relative
// to the body; otherwise it stands where its transform puts it, scaled by the object's world
// scale. Its fields may change at any time: they reach the world before the next physics step.
//
// A collider is in the world while it is live; disabling it (or deactivating its object) ends
// its contacts with an exit after the next step, and destroying it removes it without one.
class Collider : public Component {
  KV_COMPONENT(Collider)
 public:
  bool isTrigger = false;

  Collider() = default;
  // A copy carries the fields and joins the world on its own when it goes live.
  Collider(const Collider& other);
  ~Collider() override;

  static void describe(FieldList& fields);

  // The live body this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;
  // World box around the shape where the physics world has it (as of the last step, or since
  // the collider went live); an empty box at the object's position while it is not in the
  // world.
  Bounds bounds() const;
  // Its id in the physics world; null while it has no place there.
  ColliderId worldId() const { return id_; }

 protected:
  // Brings `shape` (the object-space description the world has, before scale) up to date with
  // the fields; returns whether anything changed. Called before every step, so it compares
  // before it copies.
  virtual bool refreshShape(ColliderShape& shape) const = 0;

 private:
  friend class PhysicsSystem;

  void onLive() override;
  void onDormant() override;
  void onDestroyed() override;

  // Kept in step with the world by the physics system; a copy starts with none of it.
  PhysicsSystem* system_ = nullptr;
  std::size_t index_ = 0;  // in the system's list of colliders
  ColliderId id_;
  Rigidbody* body_ = nullptr;
  ColliderShape shape_;         // the fields as last read
  bool shapeRead_ = false;      // shape_ holds them (an empty hull would look like a change)
  bool shapeRejected_ = false;  // shape_ cannot be built; reported once per change
  bool trigger_ = false;
  int layer_ = 0;
  Vec3 scale_{1.0f};
  Pose pose_;       // in the world, while it has no body
  Pose localPose_;  // relative to body_
};

}  // namespace kv
