#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace kv {

class Collider;
class PhysicsSystem;

// Puts its object under the physics world's control. The colliders of the object and of its
// descendants (up to any nearer Rigidbody) move with it as one body, whenever they were added.
//
// A dynamic body is moved by gravity, contacts and velocities, and its pose is written to the
// transform after every step; moving its transform teleports it. A kinematic body follows its
// transform (or movePosition / moveRotation) and pushes dynamic bodies in its way without
// being pushed back. Its fields may change at any time and reach the world before the next
// step. One Rigidbody per object; a second one is refused.
class Rigidbody : public Component {
  KV_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Rigidbody() = default;
  // A copy carries the fields and gets a body of its own when it goes live.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  static void describe(FieldList& fields);

  // Velocity of the body's centre, in world units per second; zero while it has no body.
  Vec3 velocity() const;
  void setVelocity(const Vec3& velocity);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& angularVelocity);

  // The body's world pose (the transform's while it has no body). Setting it teleports the
  // body and its transform at once: nothing in between is pushed.
  Vec3 position() const;
  void setPosition(const Vec3& position);
  Quat rotation() const;
  void setRotation(const Quat& rotation);

  // A kinematic body travels there during the next step, pushing what is in the way; its
  // transform follows after the step. A dynamic body is placed there at once.
  void movePosition(const Vec3& position);
  void moveRotation(const Quat& rotation);
  // moveRotation towards `target` by at most `maxDegrees`.
  void rotateTowards(const Quat& target, float maxDegrees);

  // Sets or clears all three rotation constraints.
  void freezeRotation(bool freeze);

  // Its id in the physics world; null while it has no body there.
  BodyId worldId() const { return id_; }

 private:
  friend class PhysicsSystem;

  void onLive() override;
  void onDormant() override;

  bool inWorld() const { return system_ != nullptr && id_; }
  // Fields changed since the last step reach the world before a call acts on it, so that
  // "constraints = ...; setVelocity(...)" does what it reads like.
  bool syncedWithWorld();
  Pose worldPose() const;
  // Body and transform there at once.
  void teleport(const Pose& pose);
  // The body there during the next step (at once for a dynamic body); the transform after it.
  void travel(const Pose& pose);

  // Kept in step with the world by the physics system; a copy starts with none of it.
  PhysicsSystem* system_ = nullptr;
  std::size_t index_ = 0;  // in the system's list of bodies
  BodyId id_;
  // Colliders on this body, live or not; on the frame pool, as bodies come and go in play.
  FramePoolVector<Collider*> riders_;
  float mass_ = 1.0f;  // the fields as last pushed
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool moved_ = false;  // a kinematic move whose result the transform must take after the step
  // The transform's pose when body and transform last agreed: a transform that has moved
  // from there was moved by the game, and the body must follow it.
  Pose transformPose_;
};

}  // namespace kv
