#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionConfiguration;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlappingPairCache;
class btTransform;

namespace kv::physics {
struct ColliderRecord;
struct BodyRecord;
class FilteringDispatcher;
class OwnerFilter;
class OverlapQuery;
class RayQuery;
}  // namespace kv::physics

namespace kv {

// The one physics world of a game. Colliders and bodies are plain ids; a component layer keeps
// them in step with scene objects:
// - A collider without a body is driven by its object's transform: push its world pose (and
//   scale) before each step. Two such colliders never meet.
// - A collider attached to a body sits at a pose relative to the body; several colliders on one
//   body move as one. Solid colliders shape the body, trigger colliders ride along with it.
// - Kinematic bodies follow poses pushed before a step; dynamic bodies are integrated by the step
//   and their poses are read back after it. Bodies never sleep, so a velocity set always acts.
// After each step `events()` lists, sorted by collider ids, every pair that began touching, is
// still touching or stopped touching. A trigger pair needs at least one collider on a body; a
// solid pair needs one on a dynamic body (kinematic bodies and colliders without bodies are
// moved by their owners, so their contacts with each other mean nothing and are not looked for).
// Calls naming an unknown id log an error and do nothing.
class PhysicsWorld {
 public:
  // Touching pairs whose contact records come from pools made with the world; more pairs than
  // this still work, their records taken from the heap.
  static constexpr int kPooledContactPairs = 256;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const { return gravity_; }

  // --- Which colliders may touch -------------------------------------------------------------
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // Two colliders that ignore each other neither push each other nor produce events; a pair
  // touching when it is ignored ends with an exit after the next step. The pair is forgotten
  // when either collider is destroyed. Rule changes drop Bullet's cached contact points, which
  // the next step finds again; they are not meant for every step.
  void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool collisionIgnored(ColliderId a, ColliderId b) const { return rules_.ignored(a, b); }

  // --- Colliders -----------------------------------------------------------------------------
  // Returns a null id (and logs why) when the description cannot be built.
  ColliderId createCollider(const ColliderDesc& desc, const Pose& pose = {},
                            glm::vec3 scale = glm::vec3(1.0f));
  // The collider leaves at once: no exit event, no later event or query result names it.
  void destroyCollider(ColliderId id);
  bool contains(ColliderId id) const { return colliders_.contains(id.value); }
  // Frees what destroyed colliders and bodies left for reuse (after a scene load: the old
  // scene's leftovers would only wait).
  void releaseSpares();

  // World pose of a collider without a body.
  void setColliderPose(ColliderId id, const Pose& pose);
  // World pose of the collider's object, with or without a body.
  Pose colliderPose(ColliderId id) const;
  // The object's world scale, applied to the shape.
  void setColliderScale(ColliderId id, glm::vec3 scale);
  // A new description for the collider, keeping its id, rules and contacts (a pair still
  // touching after the change stays). Refused (logged) when the description cannot be built.
  void setColliderShape(ColliderId id, const ColliderShape& shape);
  // World box around the collider's shape where it is now, enabled or not.
  void colliderBounds(ColliderId id, glm::vec3& min, glm::vec3& max) const;
  // A disabled collider is out of the world: no contacts, no query results. Pairs it was in
  // end with an exit event after the next step, so every enter is matched by an exit.
  void setColliderEnabled(ColliderId id, bool enabled);
  bool colliderEnabled(ColliderId id) const;
  void setColliderTrigger(ColliderId id, bool trigger);
  void setColliderLayer(ColliderId id, int layer);
  std::uint64_t colliderKey(ColliderId id) const;

  // Puts the collider on a body at `localPose` relative to the body (moving it from any body it
  // was on); calling it again with the same body just moves it there.
  void attachCollider(ColliderId id, BodyId body, const Pose& localPose = {});
  // Back to being driven by its own pose, left where it is now.
  void detachCollider(ColliderId id);
  BodyId colliderBody(ColliderId id) const;

  // --- Bodies --------------------------------------------------------------------------------
  BodyId createBody(const BodyDesc& desc);
  // Its colliders stay, driven by their own poses from where the body left them.
  void destroyBody(BodyId id);
  bool contains(BodyId id) const { return bodies_.contains(id.value); }

  // Places the body at once, without the motion pushing anything.
  void setBodyPose(BodyId id, const Pose& pose);
  // A kinematic body travels to `pose` during the next step and pushes dynamic bodies in its
  // way. For a dynamic body this is the same as setBodyPose.
  void moveKinematicBody(BodyId id, const Pose& pose);
  Pose bodyPose(BodyId id) const;
  // Turns the body towards `target` by at most `maxDegrees` (taking the shorter way round).
  void rotateBodyTowards(BodyId id, const glm::quat& target, float maxDegrees);

  // Velocity of the body's centre: the object's origin when its colliders form a compound, the
  // collider's centre when it has just one.
  void setBodyVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 bodyVelocity(BodyId id) const;
  // Radians per second about world axes.
  void setBodyAngularVelocity(BodyId id, glm::vec3 angularVelocity);
  glm::vec3 bodyAngularVelocity(BodyId id) const;
  void setBodyMass(BodyId id, float mass);
  void setBodyUseGravity(BodyId id, bool useGravity);
  void setBodyKinematic(BodyId id, bool kinematic);
  // Frozen world axes: no motion along (or rotation about) them from forces, contacts or
  // velocities set on the body.
  void setBodyFrozenPosition(BodyId id, Axes axes);
  void setBodyFrozenRotation(BodyId id, Axes axes);

  // --- Simulation ----------------------------------------------------------------------------
  void step(float dt);
  // The last step's events; valid until the next step.
  std::span<const ContactEvent> events() const { return tracker_.events(); }

  // --- Queries -------------------------------------------------------------------------------
  // The nearest collider on a layer in `mask` that the ray meets within `maxDistance`.
  std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                LayerBits mask = kAllLayers, bool hitTriggers = true);
  // Enabled colliders (triggers included) on layers in `mask` that overlap the volume, written
  // to `out` (cleared first) in ascending id order. `out` keeps its capacity between calls.
  void overlapSphere(glm::vec3 center, float radius, LayerBits mask, std::vector<ColliderId>& out);
  void overlapBox(glm::vec3 center, glm::vec3 halfExtents, const glm::quat& rotation,
                  LayerBits mask, std::vector<ColliderId>& out);

 private:
  physics::ColliderRecord* findCollider(ColliderId id, const char* operation) const;
  physics::BodyRecord* findBody(BodyId id, const char* operation) const;

  using ColliderMap = std::unordered_map<std::uint32_t, std::unique_ptr<physics::ColliderRecord>>;
  using BodyMap = std::unordered_map<std::uint32_t, std::unique_ptr<physics::BodyRecord>>;
  // Spare records are kept by the kind of Bullet shape they hold: box, sphere, capsule along x,
  // y or z. Hulls are built from their points and are not kept.
  static constexpr std::size_t kSpareShapeKinds = 5;

  // A record for a new collider: a spare one that holds a fitting shape, or a new one.
  physics::ColliderRecord& takeColliderRecord(ColliderId id, const ColliderDesc& desc);
  physics::BodyRecord& takeBodyRecord(BodyId id);
  void keepSpare(ColliderMap::node_type entry);
  void keepSpare(BodyMap::node_type entry);

  void addToWorld(physics::ColliderRecord& collider);
  void removeFromWorld(physics::ColliderRecord& collider);
  void placeOwnObject(physics::ColliderRecord& collider);
  void dropOwnObject(physics::ColliderRecord& collider);
  // Moves an object out of play to `spot` (see PhysicsRecords.h); its pairs end at once.
  void park(btCollisionObject& object, const btTransform& spot);
  // Back in play where its transform now puts it.
  void unpark(btCollisionObject& object);
  // After the collider's shape changed size: its body's compound or its own object follows.
  void refit(physics::ColliderRecord& collider);
  void moveBody(physics::BodyRecord& body, const btTransform& objectTransform, bool teleport);
  void rebuildBody(physics::BodyRecord& body);
  void updateMassProperties(physics::BodyRecord& body);
  void applyGravitySetting(physics::BodyRecord& body);
  void applyFreezes(physics::BodyRecord& body);
  void followBody(physics::BodyRecord& body);
  void refreshContactsAfterRuleChange();
  void updateStaleBounds();
  void gatherEvents();

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  CollisionRules rules_;
  ContactTracker tracker_;
  std::uint32_t lastColliderId_ = 0;
  std::uint32_t lastBodyId_ = 0;
  bool boundsStale_ = false;

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<physics::FilteringDispatcher> dispatcher_;
  std::unique_ptr<btOverlappingPairCache> pairCache_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<physics::OwnerFilter> ownerFilter_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<physics::RayQuery> rayQuery_;
  std::unique_ptr<physics::OverlapQuery> overlapQuery_;

  ColliderMap colliders_;
  BodyMap bodies_;
  // Records of destroyed colliders and bodies with their Bullet objects parked, for the next
  // ones: shots and missiles come and go all through play, and each would otherwise allocate
  // a record, a Bullet shape and object, and Bullet's broad-phase entries.
  std::array<std::vector<ColliderMap::node_type>, kSpareShapeKinds> spareColliders_;
  std::vector<BodyMap::node_type> spareBodies_;
  std::vector<physics::ColliderRecord*> detaching_;  // scratch for destroyBody
};

}  // namespace kv
