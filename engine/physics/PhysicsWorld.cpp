/*
 * Keeps the game's colliders and rigid bodies as records looked up by id and mirrors them into a
 * Bullet world. Setters reject bad input with a log line, change the record, then push the change
 * through shared helpers: addToWorld and removeFromWorld for presence, rebuildBody for a body's
 * shape, followBody for colliders riding on it. A step runs Bullet, brings the riders along and
 * turns contact manifolds into events for the tracker. Destroyed records are parked and reused
 * under new ids. Moving a loose collider only marks the bounds stale, and the ray and overlap
 * queries refresh them before searching.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/detail/BodyShape.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/FilteringDispatcher.h"
#include "engine/physics/detail/OverlapQuery.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/RayQuery.h"
#include "engine/physics/detail/ReservedPairCache.h"
#include "engine/physics/detail/ReservedSolver.h"

namespace kv {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::toBt;
using physics::toGlm;
using physics::toPose;

namespace {

// Contact points closer than this count as touching, so resting bodies whose gap jitters around
// zero do not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;
// Stand-in for an unlimited ray; keeps Bullet's hit fractions meaningful.
constexpr float kLongestRay = 1.0e6f;
// Objects out of play wait far below anything the game builds (see PhysicsRecords.h), each at
// a spot of its own, so that parked objects do not overlap one another in the broad phase.
btTransform parkingSpot(std::uint32_t id, bool body) {
  constexpr float kDepth = -1.0e5f;
  constexpr std::uint32_t kSpots = 4096;
  constexpr float kSpacing = 64.0f;
  // Bodies and colliders count their ids separately, so each kind has its own row: colliders wait
  // at y = -100000, bodies at y = -100064.
  const float row = body ? kDepth - kSpacing : kDepth;
  // Spots repeat after 4096 ids: id 1 and id 4097 both wait at z = 64. Two parked objects of one
  // kind share a spot only when their ids differ by a multiple of 4096.
  return btTransform(btQuaternion::getIdentity(),
                     btVector3(0.0f, row, kSpacing * static_cast<float>(id % kSpots)));
}
// Spare records wait parked in Bullet's world, where each still costs a little every step; each
// kind keeps at most this many.
constexpr std::size_t kMaxSpares = 256;

// Which list of spare collider records holds shapes that fit `shape`; -1 for hulls.
int spareKind(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return 0;
    case ColliderShape::Kind::Sphere:
      return 1;
    case ColliderShape::Kind::Capsule:
      // A capsule's axis is part of its kind, so each axis has its own list: axis 0 gives 2, axis
      // 1 gives 3, axis 2 gives 4. An axis outside that range is clamped rather than indexing past
      // the lists; 7 counts as 2 and gives 4.
      return 2 + std::clamp(shape.axis, 0, 2);
    case ColliderShape::Kind::ConvexHull:
      break;
  }
  return -1;
}

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The rotation need not be of unit length: anything longer than about 1e-6 (1e-12 squared) passes,
// and normalized() brings it to 1. A quaternion closer to zero names no rotation and is refused.
bool finite(const Pose& pose) {
  const glm::quat& q = pose.rotation;
  return finite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
         std::isfinite(q.w) && glm::dot(q, q) > 1e-12f;
}

// Input from the game goes through finite() first, which rules out a rotation with no usable
// length.
Pose normalized(const Pose& pose) {
  return {pose.position, glm::normalize(pose.rotation)};
}

// The upper bound is exclusive. The error texts further down spell the range out as 0 to 31, so
// they have to change together with kLayerCount.
bool validLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

// Turns frozen axes into the multipliers Bullet applies per axis: 0 for a frozen axis, 1 for a
// free one. Freezing only axis 1 gives (1, 0, 1).
btVector3 factorFor(Axes frozen) {
  return {hasAxis(frozen, 0) ? 0.0f : 1.0f, hasAxis(frozen, 1) ? 0.0f : 1.0f,
          hasAxis(frozen, 2) ? 0.0f : 1.0f};
}

// Returns nothing, so void methods can log and leave in a single return statement; methods with a
// result log first and then return an empty one.
void reportBadValue(const char* operation, const std::string& what) {
  log::error(std::string("physics: ") + operation + ": " + what);
}

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4.4 MB
// written through when the world is made. An autopilot run through seven sectors and two
// bosses never had more than 12 pairs overlapping at once; the pools keep ample room above
// that.
std::unique_ptr<btCollisionConfiguration> makeConfiguration() {
  btDefaultCollisionConstructionInfo sizes;
  sizes.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::kPooledContactPairs;
  sizes.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::kPooledContactPairs;
  return std::make_unique<btDefaultCollisionConfiguration>(sizes);
}

}  // namespace

// Bullet keeps raw pointers to the parts handed to it here. Members are initialised in the order
// the class declares them, not the order of this list, so the declarations must keep the
// configuration, dispatcher, pair cache, broad phase and solver ahead of the world. Destruction
// runs in reverse, which takes the world down before the parts it points to.
PhysicsWorld::PhysicsWorld()
    : configuration_(makeConfiguration()),
      dispatcher_(std::make_unique<physics::FilteringDispatcher>(configuration_.get())),
      pairCache_(std::make_unique<physics::ReservedPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      ownerFilter_(std::make_unique<physics::OwnerFilter>()),
      solver_(std::make_unique<physics::ReservedSolver>()),
      world_(std::make_unique<physics::DynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                      solver_.get(), configuration_.get())),
      rayQuery_(std::make_unique<physics::RayQuery>()),
      overlapQuery_(std::make_unique<physics::OverlapQuery>()) {
  // The broad phase hands back the cache it was built with, so the filter ends up on pairCache_.
  // Bullet asks it before a pair is stored, which spares refused pairs the narrow phase.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(ownerFilter_.get());
  // Bullet filters compound children through process-wide hooks that see only shapes; every
  // shape carries its collider, which knows its world's rules, so one hook serves all worlds.
  gCompoundChildShapePairCallback = physics::childShapesMayTouch;
  // Bullet has one hook for a compound meeting a single shape and another for two compounds
  // meeting; both need the same rule, or the outcome would depend on how many solids a body has.
  gCompoundCompoundChildShapePairCallback = physics::childShapesMayTouch;
  world_->setGravity(toBt(gravity_));
  // Starting room, not limits. When the collider and body maps grow past it the records stay put,
  // since the maps hold them by pointer; that keeps the raw record pointers in Bullet's user data
  // and in the attached lists valid.
  tracker_.reserve(256);
  colliders_.reserve(1024);
  bodies_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet's world must let go of every object before the records that own them disappear.
  releaseSpares();
  for (auto& [id, collider] : colliders_) dropOwnObject(*collider);
  // createBody puts each body into Bullet's world and it stays there until it is dropped, so no
  // check is needed here. Colliders differ: one that is part of a body may have no object of its
  // own, which dropOwnObject allows for.
  for (auto& [id, body] : bodies_) world_->removeRigidBody(body->rigid.get());
  bodies_.clear();
  colliders_.clear();
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  if (!finite(gravity)) return reportBadValue("setGravity", "gravity is not finite");
  // Kept as well as passed on, because applyGravitySetting reads it when a body is created or has
  // its gravity switched on. Bullet skips bodies flagged BT_DISABLE_WORLD_GRAVITY when it hands
  // out the new value.
  gravity_ = gravity;
  world_->setGravity(toBt(gravity));
}

// --- Rules ---------------------------------------------------------------------------------------

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  if (!validLayer(layerA) || !validLayer(layerB)) {
    return reportBadValue(
        "setLayersCollide",
        "layers must be 0 to 31, got " + std::to_string(layerA) + " and " + std::to_string(layerB));
  }
  rules_.setLayersCollide(layerA, layerB, collide);
  refreshContactsAfterRuleChange();
}

// A layer out of range yields false, without the log line that the setter writes.
bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  return validLayer(layerA) && validLayer(layerB) && rules_.layersCollide(layerA, layerB);
}

void PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
  // Both ids must be live. The check stops at the first bad one, so two bad ids produce a single
  // log line, for a.
  if (!findCollider(a, "ignoreCollision") || !findCollider(b, "ignoreCollision")) return;
  rules_.setIgnored(a, b, ignore);
  refreshContactsAfterRuleChange();
}

void PhysicsWorld::refreshContactsAfterRuleChange() {
  // Pairs that may no longer touch keep their last contact points until Bullet next looks at
  // them, and the solver would push on those; drop every point and let the next step find the
  // contacts that still count.
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    // Clearing also drops the impulses Bullet caches in the points for warm starting, in all
    // contacts and not just those the rule affects. Setters therefore do well to return early when
    // nothing changes.
    dispatcher_->getManifoldByIndexInternal(i)->clearManifold();
  }
}

// --- Colliders -----------------------------------------------------------------------------------

ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc, const Pose& pose,
                                        glm::vec3 scale) {
  // The checks come before an id is drawn or a record taken, so a rejected call leaves no trace
  // but the log line and returns a default id.
  if (std::string problem = desc.shape.problem(); !problem.empty()) {
    reportBadValue("createCollider", problem);
    return {};
  }
  if (!validLayer(desc.layer)) {
    reportBadValue("createCollider", "layer must be 0 to 31, got " + std::to_string(desc.layer));
    return {};
  }
  if (!finite(pose) || !finite(scale)) {
    reportBadValue("createCollider", "pose or scale is not finite");
    return {};
  }
  // The next number is drawn even when takeColliderRecord hands out a spare, so an id kept from
  // the record's earlier life does not reach the new collider.
  const ColliderId id{++lastColliderId_};
  ColliderRecord& collider = takeColliderRecord(id, desc);
  collider.geometry.setScale(scale);
  // The compound hooks get from a shape back to its collider through this pointer. The record does
  // not move while it lives, so its address can be stored.
  collider.geometry.shape().setUserPointer(&collider);
  collider.pose = normalized(pose);
  // A disabled collider exists only as a record for now; setColliderEnabled puts it into the world
  // later.
  if (collider.enabled) addToWorld(collider);
  return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  ColliderRecord* collider = findCollider(id, "destroyCollider");
  if (collider == nullptr) return;
  // Must run while the body still lists the collider. If the collider is part of the body's shape,
  // the rebuild this triggers walks that list to leave the shape out and to reset childIndex to
  // -1.
  removeFromWorld(*collider);
  if (collider->body != nullptr) std::erase(collider->body->attached, collider);
  tracker_.forget(id);
  rules_.forget(id);
  // Extracting the node takes the record out of the map without freeing it. keepSpare then owns
  // it, and either stores it or lets it die when the call returns.
  keepSpare(colliders_.extract(id.value));
}

// Spares are still known to Bullet, so their objects are taken out of its world before clearing a
// list frees them.
void PhysicsWorld::releaseSpares() {
  for (auto& spares : spareColliders_) {
    for (auto& entry : spares) dropOwnObject(*entry.mapped());
    spares.clear();
  }
  for (auto& entry : spareBodies_) world_->removeRigidBody(entry.mapped()->rigid.get());
  spareBodies_.clear();
}

// Hands out the most recently stored spare of the right kind if the new shape fits it, else builds
// a record. Older spares are not searched, so a misfit at the back of the list means a new record
// even if one further down would fit.
ColliderRecord& PhysicsWorld::takeColliderRecord(ColliderId id, const ColliderDesc& desc) {
  if (const int kind = spareKind(desc.shape); kind >= 0) {
    auto& spares = spareColliders_[static_cast<std::size_t>(kind)];
    if (!spares.empty() && spares.back().mapped()->geometry.fitsInPlace(desc.shape)) {
      ColliderMap::node_type entry = std::move(spares.back());
      spares.pop_back();
      // The node gets its new key while it is outside any map, then goes back in whole, so neither
      // the record nor the map node is allocated again.
      entry.key() = id.value;
      entry.mapped()->reuse(id, desc);
      return *colliders_.insert(std::move(entry)).position->second;
    }
  }
  return *colliders_.emplace(id.value, std::make_unique<ColliderRecord>(id, desc, rules_))
              .first->second;
}

// Expects a collider that removeFromWorld has already dealt with: an object of its own is stored
// parked, not taken out of play here. Each list fills to 256 records, and the next one destroyed
// is dropped, as hulls are every time.
void PhysicsWorld::keepSpare(ColliderMap::node_type entry) {
  ColliderRecord& collider = *entry.mapped();
  const int kind = spareKind(collider.geometry.description());
  if (kind < 0 || spareColliders_[static_cast<std::size_t>(kind)].size() >= kMaxSpares) {
    // Bullet holds a raw pointer to the object, so it has to leave the world before the record is
    // freed.
    dropOwnObject(collider);
    return;  // the entry takes the record with it
  }
  // The body may be gone by the time this record is used again, so the pointer must not survive in
  // the spare.
  collider.body = nullptr;
  spareColliders_[static_cast<std::size_t>(kind)].push_back(std::move(entry));
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
  ColliderRecord* collider = findCollider(id, "setColliderPose");
  if (collider == nullptr) return;
  if (collider->body != nullptr) {
    return reportBadValue("setColliderPose", "collider " + std::to_string(id.value) +
                                                 " is on a body; move the body instead");
  }
  if (!finite(pose)) return reportBadValue("setColliderPose", "pose is not finite");
  // Stored even when the collider is out of play; placeOwnObject reads it when the collider comes
  // back.
  collider->pose = normalized(pose);
  if (collider->ownObjectInPlay()) {
    collider->object->setWorldTransform(collider->shapeTransform(collider->pose));
    // The bounds in the broad phase still describe the old place. Marking them lets many moves
    // share one update, done by the next query or step.
    boundsStale_ = true;
  }
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
  const ColliderRecord* collider = findCollider(id, "colliderPose");
  if (collider == nullptr) return {};
  if (collider->body == nullptr) return collider->pose;
  // The stored pose is not kept up to date while a collider rides on a body, so it is worked out
  // from the body each time. With an unrotated body at x = 10 and a local pose at x = 2, the
  // result is x = 12.
  return toPose(collider->body->objectTransform() * toBt(collider->localPose));
}

void PhysicsWorld::setColliderScale(ColliderId id, glm::vec3 scale) {
  ColliderRecord* collider = findCollider(id, "setColliderScale");
  if (collider == nullptr) return;
  if (!finite(scale)) return reportBadValue("setColliderScale", "scale is not finite");
  collider->geometry.setScale(scale);
  refit(*collider);
}

// Brings Bullet in line after a shape or scale change. A solid that is part of a body affects that
// body's frame and inertia, so the whole body is rebuilt; a collider with its own object is just
// placed again. One out of play needs nothing now, since it is placed when it is next added.
void PhysicsWorld::refit(ColliderRecord& collider) {
  if (collider.childIndex >= 0) {
    rebuildBody(*collider.body);
  } else if (collider.ownObjectInPlay()) {
    placeOwnObject(collider);
    boundsStale_ = true;
  }
}

void PhysicsWorld::setColliderShape(ColliderId id, const ColliderShape& shape) {
  ColliderRecord* collider = findCollider(id, "setColliderShape");
  if (collider == nullptr) return;
  if (std::string problem = shape.problem(); !problem.empty()) {
    return reportBadValue("setColliderShape", problem);
  }
  // A Bullet shape being replaced may still be named by contacts and by the body's compound,
  // so the collider leaves the world while it changes.
  const bool placed = collider->placed;
  // Decides between two paths: a shape that fits is edited inside the same Bullet shape and the
  // collider can stay where it is, while one that does not fit forces the collider out and back
  // in.
  const bool replacing = !collider->geometry.fitsInPlace(shape);
  if (replacing) removeFromWorld(*collider);
  collider->geometry.assign(shape);
  collider->geometry.shape().setUserPointer(collider);
  // A parked object needs this too; otherwise it would keep pointing at the shape that was just
  // replaced.
  if (collider->object) collider->object->setCollisionShape(&collider->geometry.shape());
  if (replacing) {
    // Uses the value saved before removeFromWorld cleared the flag, so a disabled collider stays
    // out of the world.
    if (placed) addToWorld(*collider);
  } else {
    refit(*collider);
  }
}

void PhysicsWorld::colliderBounds(ColliderId id, glm::vec3& min, glm::vec3& max) const {
  const ColliderRecord* collider = findCollider(id, "colliderBounds");
  // Set before the check, so an unknown id gives a zero box rather than leaving the caller's
  // variables untouched.
  min = max = glm::vec3(0.0f);
  if (collider == nullptr) return;
  btVector3 low;
  btVector3 high;
  // Computed from the shape at its present pose instead of read from the broad phase, so it is
  // right for disabled colliders and while boundsStale_ is set.
  collider->geometry.shape().getAabb(collider->shapeTransform(colliderPose(id)), low, high);
  min = toGlm(low);
  max = toGlm(high);
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  ColliderRecord* collider = findCollider(id, "setColliderEnabled");
  // Setting the state it already has stops here, which avoids a needless rebuild of the body and
  // the loss of its contacts.
  if (collider == nullptr || collider->enabled == enabled) return;
  collider->enabled = enabled;
  if (enabled) {
    addToWorld(*collider);
  } else {
    removeFromWorld(*collider);
  }
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
  const ColliderRecord* collider = findCollider(id, "colliderEnabled");
  return collider != nullptr && collider->enabled;
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool trigger) {
  ColliderRecord* collider = findCollider(id, "setColliderTrigger");
  if (collider == nullptr || collider->trigger == trigger) return;
  // The flag decides whether a collider on a body is part of the body's shape or an object of its
  // own. Removal must see the old value to undo the right one, and adding must see the new value.
  removeFromWorld(*collider);
  collider->trigger = trigger;
  if (collider->enabled) addToWorld(*collider);
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
  ColliderRecord* collider = findCollider(id, "setColliderLayer");
  if (collider == nullptr) return;
  if (!validLayer(layer)) {
    return reportBadValue("setColliderLayer",
                          "layer must be 0 to 31, got " + std::to_string(layer));
  }
  // Returning early keeps the world's contact points, which the refresh below would drop for every
  // pair.
  if (collider->layer == layer) return;
  collider->layer = layer;
  refreshContactsAfterRuleChange();
}

// An unknown id gives 0, which a caller cannot tell apart from a collider whose key is 0.
std::uint64_t PhysicsWorld::colliderKey(ColliderId id) const {
  const ColliderRecord* collider = findCollider(id, "colliderKey");
  return collider != nullptr ? collider->key : 0;
}

void PhysicsWorld::attachCollider(ColliderId id, BodyId bodyId, const Pose& localPose) {
  ColliderRecord* collider = findCollider(id, "attachCollider");
  BodyRecord* body = findBody(bodyId, "attachCollider");
  // Both lookups have run by now, so if both ids are bad, both are logged.
  if (collider == nullptr || body == nullptr) return;
  if (!finite(localPose)) return reportBadValue("attachCollider", "local pose is not finite");
  collider->localPose = normalized(localPose);
  // Already on this body, so only the offset changes. A solid's offset is built into the body's
  // shape and needs a rebuild; a trigger's object is simply moved along, and a disabled collider
  // has nothing to move.
  if (collider->body == body) {
    if (collider->childIndex >= 0) {
      rebuildBody(*body);
    } else {
      followBody(*body);
    }
    return;
  }
  // Comes before the change of body, so that the rebuild it may cause hits the old body while that
  // one still lists the collider.
  removeFromWorld(*collider);
  if (collider->body != nullptr) std::erase(collider->body->attached, collider);
  collider->body = body;
  // The list stays sorted by id, which makes the order of a body's shapes independent of the order
  // of attach calls: attaching 7 and then 3 gives 3, 7.
  const auto at = std::lower_bound(
      body->attached.begin(), body->attached.end(), collider,
      [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  body->attached.insert(at, collider);
  if (collider->enabled) addToWorld(*collider);
}

void PhysicsWorld::detachCollider(ColliderId id) {
  ColliderRecord* collider = findCollider(id, "detachCollider");
  if (collider == nullptr || collider->body == nullptr) return;
  // Read while still attached, because it depends on the body. Storing it as the collider's own
  // pose below leaves the collider standing where it was in the world.
  const Pose pose = colliderPose(id);
  removeFromWorld(*collider);
  std::erase(collider->body->attached, collider);
  collider->body = nullptr;
  collider->pose = normalized(pose);
  if (collider->enabled) addToWorld(*collider);
}

// Gives a default id both for a loose collider and for an unknown one; only the latter is logged.
BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderRecord* collider = findCollider(id, "colliderBody");
  return collider != nullptr && collider->body != nullptr ? collider->body->id : BodyId{};
}

void PhysicsWorld::addToWorld(ColliderRecord& collider) {
  // Set before the rebuild below, which leaves out colliders that are not marked as placed.
  collider.placed = true;
  if (!collider.usesOwnObject()) {
    // Part of its body's shape; an object of its own it had stays parked.
    rebuildBody(*collider.body);
    return;
  }
  if (collider.object) {
    // Placed before unpark, since unpark takes the new bounds from wherever the object stands.
    placeOwnObject(collider);
    unpark(*collider.object);
    return;
  }
  collider.object = std::make_unique<btCollisionObject>();
  collider.object->setUserPointer(&collider);
  // Tells this object apart from a rigid body, whose user pointer leads to a BodyRecord instead of
  // a ColliderRecord.
  collider.object->setUserIndex(physics::kColliderObject);
  collider.object->setCollisionShape(&collider.geometry.shape());
  collider.object->setActivationState(DISABLE_DEACTIVATION);
  // Bullet computes the bounds from the transform as the object is added, so the transform has to
  // be right by then.
  placeOwnObject(collider);
  world_->addCollisionObject(collider.object.get());
}

void PhysicsWorld::removeFromWorld(ColliderRecord& collider) {
  // Makes a second removal harmless, so callers need not check whether the collider is in the
  // world.
  if (!collider.placed) return;
  // Asked before the flag is cleared, because the answer has to describe the state being left.
  const bool ownObject = collider.ownObjectInPlay();
  collider.placed = false;
  if (ownObject) park(*collider.object, parkingSpot(collider.id.value, false));
  // With placed now false, the rebuild leaves this shape out and sets childIndex to -1. The body
  // must still have the collider in its list at this point.
  if (collider.childIndex >= 0) rebuildBody(*collider.body);
}

void PhysicsWorld::dropOwnObject(ColliderRecord& collider) {
  if (!collider.object) return;
  world_->removeCollisionObject(collider.object.get());
  collider.object.reset();
}

void PhysicsWorld::park(btCollisionObject& object, const btTransform& spot) {
  // Marked first: the filters then keep it out of pairs at its spot.
  object.forceActivationState(DISABLE_SIMULATION);
  // The filter is asked only when a pair forms, so pairs from the old place, with their contacts,
  // have to be removed by hand.
  broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
      object.getBroadphaseHandle(), dispatcher_.get());
  object.setWorldTransform(spot);
  object.setInterpolationWorldTransform(spot);
  // Moves the bounds at once, so that a query made before the next step does not find the object
  // at its old place.
  world_->updateSingleAabb(&object);
}

// The caller puts the object in its new place first. The forced call is needed because
// setActivationState refuses to leave DISABLE_SIMULATION, the state park() put the object in.
void PhysicsWorld::unpark(btCollisionObject& object) {
  // Sleeping objects ignore velocities set on them; the game sets velocities every step.
  object.forceActivationState(DISABLE_DEACTIVATION);
  world_->updateSingleAabb(&object);
}

// Sets flags and transform but not the broad-phase bounds; callers follow up by unparking or
// adding the object, or by marking the bounds stale.
void PhysicsWorld::placeOwnObject(ColliderRecord& collider) {
  // A trigger on a body rides with it; everything else without a body stands where its object
  // puts it. Neither is moved by contacts.
  int flags = collider.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                       : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts with a trigger are still found, which its events depend on, but the solver does not
  // push on them.
  if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  collider.object->setCollisionFlags(flags);
  const btTransform transform =
      collider.body != nullptr
          ? collider.body->objectTransform() * collider.shapeTransform(collider.localPose)
          : collider.shapeTransform(collider.pose);
  collider.object->setWorldTransform(transform);
  collider.object->setInterpolationWorldTransform(transform);
}

// --- Bodies --------------------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  // Written as a negation so that NaN fails too: NaN > 0 is false. The second test is there for
  // infinity.
  if (!(desc.mass > 0.0f) || !std::isfinite(desc.mass)) {
    reportBadValue("createBody",
                   "mass must be finite and above 0, got " + std::to_string(desc.mass));
    return {};
  }
  if (!finite(desc.pose)) {
    reportBadValue("createBody", "pose is not finite");
    return {};
  }
  const BodyId id{++lastBodyId_};
  BodyRecord& body = takeBodyRecord(id);
  body.mass = desc.mass;
  body.useGravity = desc.useGravity;
  body.kinematic = desc.kinematic;
  // A spare still carries its last owner's settings, so everything a new body starts with is
  // written here, freezes included.
  body.frozenPosition = Axes::None;
  body.frozenRotation = Axes::None;
  btRigidBody& rigid = *body.rigid;
  // No collider is attached yet, so shapeFrame is the identity and the object's pose is also the
  // rigid body's.
  const btTransform transform = toBt(normalized(desc.pose));
  rigid.setWorldTransform(transform);
  rigid.setInterpolationWorldTransform(transform);
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rigid.clearForces();
  // On a spare this also undoes the zero mass and the static flag that keepSpare gave it.
  updateMassProperties(body);
  // Having a broad-phase proxy means the body is already in Bullet's world, which is true of
  // spares but not of a newly built record.
  if (rigid.getBroadphaseHandle() != nullptr) {
    unpark(rigid);  // a spare
  } else {
    world_->addRigidBody(&rigid);
  }
  // Comes after addRigidBody, which gives a dynamic body the world's gravity; a body with
  // useGravity off has to lose it again.
  applyGravitySetting(body);
  return id;
}

// The record comes back registered under its id but not ready for use: a spare is still parked in
// Bullet's world with old settings, and a new one is not in that world yet. createBody finishes
// both.
BodyRecord& PhysicsWorld::takeBodyRecord(BodyId id) {
  if (!spareBodies_.empty()) {
    BodyMap::node_type entry = std::move(spareBodies_.back());
    spareBodies_.pop_back();
    entry.key() = id.value;
    // The record lives on the heap behind the node's pointer, so this reference stays good when
    // the node moves into the map.
    BodyRecord& body = *entry.mapped();
    body.id = id;
    bodies_.insert(std::move(entry));
    return body;
  }
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& body = *record;
  bodies_.emplace(id.value, std::move(record));
  body.id = id;
  body.compound = std::make_unique<physics::BodyShape>();
  // Mass, pose and the rest are createBody's to set, for new and spare records alike.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body.compound.get());
  body.rigid = std::make_unique<btRigidBody>(info);
  body.rigid->setUserPointer(&body);
  body.rigid->setUserIndex(physics::kBodyObject);
  // Sleeping bodies ignore velocities set on them; the game sets velocities every step.
  body.rigid->setActivationState(DISABLE_DEACTIVATION);
  return body;
}

void PhysicsWorld::destroyBody(BodyId id) {
  BodyRecord* body = findBody(id, "destroyBody");
  if (body == nullptr) return;
  // Detaching edits the list, so walk a copy.
  detaching_.assign(body->attached.begin(), body->attached.end());
  // The colliders outlive the body: each is left standing at its present world pose, and the
  // enabled ones stay in play. Afterwards the record refers to no collider, which a spare must not
  // do. The list is a member so that its memory is reused between calls.
  for (ColliderRecord* collider : detaching_) detachCollider(collider->id);
  detaching_.clear();
  keepSpare(bodies_.extract(id.value));
}

void PhysicsWorld::keepSpare(BodyMap::node_type entry) {
  BodyRecord& body = *entry.mapped();
  btRigidBody& rigid = *body.rigid;
  if (spareBodies_.size() >= kMaxSpares) {
    // Nothing else owns the record now, so Bullet has to let go of the rigid body before the node
    // is destroyed on return.
    world_->removeRigidBody(&rigid);
    return;  // the entry takes the record with it
  }
  // Parked, a body is a fixed point that nothing moves: no mass, no gravity, no speed.
  rigid.setMassProps(0.0f, btVector3(0, 0, 0));
  // Swaps a kinematic body's flag for the static one; updateMassProperties sets the flags afresh
  // when the record is reused.
  rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                          btCollisionObject::CF_STATIC_OBJECT);
  rigid.setGravity(btVector3(0, 0, 0));
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.clearForces();
  park(rigid, parkingSpot(body.id.value, true));
  spareBodies_.push_back(std::move(entry));
}

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
  BodyRecord* body = findBody(id, "setBodyPose");
  if (body == nullptr) return;
  if (!finite(pose)) return reportBadValue("setBodyPose", "pose is not finite");
  moveBody(*body, toBt(normalized(pose)), true);
}

// Moves a kinematic body so that the move counts as motion: the pose of the last step stays
// behind, and covering 0.1 units in a step of 0.02 s gives a speed of 5 that contacts can feel. A
// dynamic body is teleported, just as setBodyPose does.
void PhysicsWorld::moveKinematicBody(BodyId id, const Pose& pose) {
  BodyRecord* body = findBody(id, "moveKinematicBody");
  if (body == nullptr) return;
  if (!finite(pose)) return reportBadValue("moveKinematicBody", "pose is not finite");
  moveBody(*body, toBt(normalized(pose)), !body->kinematic);
}

// Takes the pose of the game object, not of the rigid body. The two differ when a lone solid sits
// off the object's origin: with an unrotated object at x = 10 and the shape 2 further along x, the
// rigid body goes to x = 12.
void PhysicsWorld::moveBody(BodyRecord& body, const btTransform& objectTransform, bool teleport) {
  const btTransform transform = objectTransform * body.shapeFrame;
  body.rigid->setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from the distance to its last step's pose;
  // moving that pose along makes the move a teleport.
  if (teleport) body.rigid->setInterpolationWorldTransform(transform);
  // The inertia in world space depends on the rotation, which may just have changed.
  body.rigid->updateInertiaTensor();
  followBody(body);
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
  const BodyRecord* body = findBody(id, "bodyPose");
  return body != nullptr ? toPose(body->objectTransform()) : Pose{};
}

void PhysicsWorld::rotateBodyTowards(BodyId id, const glm::quat& target, float maxDegrees) {
  BodyRecord* body = findBody(id, "rotateBodyTowards");
  if (body == nullptr) return;
  // Wrapping the target in a pose reuses the check that also refuses a zero quaternion.
  if (!finite(Pose{glm::vec3(0.0f), target}) || !std::isfinite(maxDegrees)) {
    return reportBadValue("rotateBodyTowards", "target or angle is not finite");
  }
  btTransform transform = body->objectTransform();
  const glm::quat turned =
      rotateTowards(toGlm(transform.getRotation()), glm::normalize(target), maxDegrees);
  // Only the rotation of the object's own transform changes, so it turns about the object's origin
  // and not about the centre of its shape.
  transform.setRotation(toBt(turned));
  moveBody(*body, transform, !body->kinematic);
}

void PhysicsWorld::setBodyVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* body = findBody(id, "setBodyVelocity");
  if (body == nullptr) return;
  if (!finite(velocity)) return reportBadValue("setBodyVelocity", "velocity is not finite");
  // The factor removes speed along frozen axes: (3, 4, 5) with axis 1 frozen becomes (3, 0, 5).
  body->rigid->setLinearVelocity(toBt(velocity) * body->rigid->getLinearFactor());
}

glm::vec3 PhysicsWorld::bodyVelocity(BodyId id) const {
  const BodyRecord* body = findBody(id, "bodyVelocity");
  return body != nullptr ? toGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setBodyAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
  BodyRecord* body = findBody(id, "setBodyAngularVelocity");
  if (body == nullptr) return;
  if (!finite(angularVelocity)) {
    return reportBadValue("setBodyAngularVelocity", "angular velocity is not finite");
  }
  // Masked like the linear velocity, but by the frozen rotation axes.
  body->rigid->setAngularVelocity(toBt(angularVelocity) * body->rigid->getAngularFactor());
}

glm::vec3 PhysicsWorld::bodyAngularVelocity(BodyId id) const {
  const BodyRecord* body = findBody(id, "bodyAngularVelocity");
  return body != nullptr ? toGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setBodyMass(BodyId id, float mass) {
  BodyRecord* body = findBody(id, "setBodyMass");
  if (body == nullptr) return;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    return reportBadValue("setBodyMass",
                          "mass must be finite and above 0, got " + std::to_string(mass));
  }
  // Kept for a kinematic body as well. Its mass in Bullet stays 0, and this value takes effect
  // once it turns dynamic.
  body->mass = mass;
  updateMassProperties(*body);
}

void PhysicsWorld::setBodyUseGravity(BodyId id, bool useGravity) {
  BodyRecord* body = findBody(id, "setBodyUseGravity");
  if (body == nullptr) return;
  body->useGravity = useGravity;
  applyGravitySetting(*body);
}

void PhysicsWorld::setBodyKinematic(BodyId id, bool kinematic) {
  BodyRecord* body = findBody(id, "setBodyKinematic");
  // Repeating the current state must not reach the code below, which would bring a moving body to
  // a halt.
  if (body == nullptr || body->kinematic == kinematic) return;
  body->kinematic = kinematic;
  updateMassProperties(*body);
  applyGravitySetting(*body);
  // Start from rest either way: a kinematic body's velocity comes from its moves, and a body
  // turning dynamic should not inherit the speed of its last move.
  body->rigid->setLinearVelocity(btVector3(0, 0, 0));
  body->rigid->setAngularVelocity(btVector3(0, 0, 0));
  // With both poses equal, the first kinematic step measures no distance and so derives no
  // velocity.
  body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
}

// Replaces the earlier set of axes instead of adding to it; Axes::None frees them all.
void PhysicsWorld::setBodyFrozenPosition(BodyId id, Axes axes) {
  BodyRecord* body = findBody(id, "setBodyFrozenPosition");
  if (body == nullptr) return;
  body->frozenPosition = axes;
  applyFreezes(*body);
}

void PhysicsWorld::setBodyFrozenRotation(BodyId id, Axes axes) {
  BodyRecord* body = findBody(id, "setBodyFrozenRotation");
  if (body == nullptr) return;
  body->frozenRotation = axes;
  applyFreezes(*body);
}

// Builds the body's collision shape anew from its attached colliders that are placed and not
// triggers. Called whenever a solid joins, leaves, moves or changes size, it also renews
// childIndex, the solids list, shapeFrame, the mass properties and the bounds, which all have to
// agree with one another.
void PhysicsWorld::rebuildBody(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  // The object stays where it is while its body's shape (and so its centre) changes.
  const btTransform object = body.objectTransform();
  // The pose of the last step is carried over separately, so a kinematic move made before the
  // rebuild still counts as motion.
  const btTransform objectBefore = body.objectTransform(rigid.getInterpolationWorldTransform());

  btCompoundShape& compound = *body.compound;
  while (compound.getNumChildShapes() > 0) {
    // Bullet fills the gap of a removed child with the last one, so removing from the end moves no
    // other child.
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  body.solids.clear();
  for (ColliderRecord* collider : body.attached) {
    // Reset for each attached collider first, because a value of 0 or more is how other methods
    // tell that a collider is part of the body's shape. With 3, 5 and 7 attached and 5 a trigger,
    // they get 0, -1 and 1.
    collider->childIndex = -1;
    if (!collider->placed || collider->trigger) continue;
    collider->childIndex = static_cast<int>(body.solids.size());
    body.solids.push_back(collider);
  }
  if (body.usesCompound()) {
    // Children go in by the order of solids, so each one's index in the compound equals its
    // childIndex. This branch also serves a body with no solids, whose compound stays empty.
    for (ColliderRecord* collider : body.solids) {
      compound.addChildShape(collider->shapeTransform(collider->localPose),
                             &collider->geometry.shape());
    }
    body.shapeFrame = btTransform::getIdentity();
    rigid.setCollisionShape(&compound);
  } else {
    // A lone solid is given to Bullet directly. There is then no compound to hold its offset, so
    // the offset goes into shapeFrame and the rigid body sits at the shape. With a compound, the
    // rigid body sits at the object's origin instead.
    ColliderRecord& only = *body.solids.front();
    body.shapeFrame = only.shapeTransform(only.localPose);
    rigid.setCollisionShape(&only.geometry.shape());
  }
  rigid.setWorldTransform(object * body.shapeFrame);
  rigid.setInterpolationWorldTransform(objectBefore * body.shapeFrame);
  // Follows the choice of shape, since the inertia is computed from it.
  updateMassProperties(body);
  if (rigid.getBroadphaseHandle() != nullptr) {
    // Contacts name compound children by index, and the shape has just changed.
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(),
                                                                dispatcher_.get());
    followBody(body);
  }
}

void PhysicsWorld::updateMassProperties(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  // Read before setMassProps, which changes the static flag itself, and written back after it.
  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body.kinematic) {
    // Zero mass means infinite resistance in Bullet, so contacts cannot push the body.
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    // Used as it stands when the body has no solids to compute from, so that it can still turn: a
    // mass of 12 gives 2 about each axis.
    btVector3 inertia(body.mass / 6.0f, body.mass / 6.0f, body.mass / 6.0f);  // unit cube
    if (!body.solids.empty()) rigid.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    rigid.setMassProps(body.mass, inertia);
  }
  // setMassProps marks a massless body static; a kinematic body is not static.
  rigid.setCollisionFlags(flags);
  rigid.updateInertiaTensor();
  // Bullet keeps a per-axis inverse mass made from the mass and the linear factor together, so the
  // freezes are applied again once the mass is set.
  applyFreezes(body);
}

// Both the flag and the value are needed. Without the flag, the next setGravity on the world would
// overwrite a body's zero gravity; without the value, the body would keep the pull it had before.
void PhysicsWorld::applyGravitySetting(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  if (body.useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(toBt(gravity_));
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::applyFreezes(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  rigid.setLinearFactor(factorFor(body.frozenPosition));
  rigid.setAngularFactor(factorFor(body.frozenRotation));
  // The factors scale what is applied from now on, but speed the body already has along a frozen
  // axis would carry on, so it is taken away here.
  rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
  rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
}

// Brings everything that rides on the body to its present pose and refreshes the bounds, so
// queries see the move without waiting for a step. Solids need no move of their own, being part of
// the body's shape.
void PhysicsWorld::followBody(BodyRecord& body) {
  const btTransform transform = body.objectTransform();
  for (ColliderRecord* collider : body.attached) {
    if (!collider->ownObjectInPlay()) continue;
    collider->object->setWorldTransform(transform * collider->shapeTransform(collider->localPose));
    world_->updateSingleAabb(collider->object.get());
  }
  world_->updateSingleAabb(body.rigid.get());
}

// --- Simulation ----------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
  // A rejected step also skips gatherEvents, so the tracker does not see a step without contacts.
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    return reportBadValue("step", "time step must be finite and above 0");
  }
  // No sub-steps: the caller already steps at its fixed rate.
  world_->stepSimulation(dt, 0, dt);
  boundsStale_ = false;  // the step brought every bound up to date before moving the bodies
  // Bullet finds contacts first and moves the bodies afterwards. Riders and bounds catch up here,
  // which is why boundsStale_ can stay false.
  for (auto& [id, body] : bodies_) followBody(*body);
  gatherEvents();
}

// Reports at most one touching pair per manifold, judged by its deepest point. The calls to touch
// must all fall between beginStep and endStep.
void PhysicsWorld::gatherEvents() {
  tracker_.beginStep();
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
    const btManifoldPoint* deepest = nullptr;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      // Distance is negative where shapes overlap, so the smallest value is the deepest: -0.02
      // wins over 0.005, and a point at 0.015 does not count as touching.
      if (point.getDistance() <= kContactOffset &&
          (deepest == nullptr || point.getDistance() < deepest->getDistance())) {
        deepest = &point;
      }
    }
    if (deepest == nullptr) continue;
    // The point's index says which child of a compound was hit, so a body made of several solids
    // reports the right collider.
    const ColliderRecord* a = physics::colliderAt(*manifold.getBody0(), deepest->m_index0);
    const ColliderRecord* b = physics::colliderAt(*manifold.getBody1(), deepest->m_index1);
    if (a == nullptr || b == nullptr || !physics::mayTouch(*a, *b)) continue;
    const bool trigger = a->trigger || b->trigger;
    // A body that turned kinematic keeps its contact points until they are looked at again.
    if (trigger ? a->body == nullptr && b->body == nullptr
                : !a->onDynamicBody() && !b->onDynamicBody()) {
      continue;
    }
    ContactEvent pair;
    pair.trigger = trigger;
    pair.a = a->id;
    pair.b = b->id;
    pair.keyA = a->key;
    pair.keyB = b->key;
    // Halfway between the two surface points: x = 1.00 on one and x = 1.02 on the other give 1.01.
    pair.point =
        0.5f * (toGlm(deepest->getPositionWorldOnA()) + toGlm(deepest->getPositionWorldOnB()));
    // Bullet's normal lies on body 1 and points towards body 0.
    pair.normal = toGlm(deepest->m_normalWorldOnB);
    tracker_.touch(pair);
  }
  tracker_.endStep();
}

// --- Queries -------------------------------------------------------------------------------------

void PhysicsWorld::updateStaleBounds() {
  // A run of queries with no moves in between pays for one update at most.
  if (!boundsStale_) return;
  world_->updateAabbs();
  boundsStale_ = false;
}

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, LayerBits mask, bool hitTriggers) {
  // The distance is tested for NaN alone, since infinity is a fair way to ask for an unlimited ray
  // and is capped below.
  if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
    reportBadValue("rayCast", "origin, direction or distance is not a number");
    return std::nullopt;
  }
  const float length = glm::length(direction);
  // A zero direction or a distance of 0 or less finds nothing and is not logged.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float reach = std::min(maxDistance, kLongestRay);
  updateStaleBounds();
  const btVector3 from = toBt(origin);
  // Dividing by the length lets callers pass a direction of any size: (0, 0, 5) with a reach of 10
  // ends 10 units away, not 50.
  const btVector3 to = toBt(origin + direction / length * reach);
  // The query object is reused between casts, so the last hit has to be cleared and the new rules
  // set before the test.
  rayQuery_->reset(mask, hitTriggers);
  world_->rayTest(from, to, *rayQuery_);
  if (rayQuery_->hit() == nullptr) return std::nullopt;
  const float fraction = rayQuery_->m_closestHitFraction;
  RayHit hit;
  hit.collider = rayQuery_->hit()->id;
  hit.point = toGlm(from.lerp(to, fraction));
  hit.normal = toGlm(rayQuery_->normal().normalized());
  // The fraction runs from 0 at the origin to 1 at the far end, so a fraction of 0.2 with a reach
  // of 50 is a distance of 10.
  hit.distance = fraction * reach;
  return hit;
}

void PhysicsWorld::overlapSphere(glm::vec3 center, float radius, LayerBits mask,
                                 std::vector<ColliderId>& out) {
  // Cleared before the checks, so a rejected query leaves an empty list and not the results of an
  // earlier one.
  out.clear();
  if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) {
    return reportBadValue("overlapSphere", "centre or radius is not a finite, non-negative value");
  }
  updateStaleBounds();
  overlapQuery_->setSphere(center, radius);
  overlapQuery_->run(*broadphase_, mask, out);
}

void PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents, const glm::quat& rotation,
                              LayerBits mask, std::vector<ColliderId>& out) {
  out.clear();
  // The pose check is there for the rotation, where it also refuses a zero quaternion. A half
  // extent of 0 is allowed, a negative one is not.
  if (!finite(center) || !finite(halfExtents) || !finite(Pose{center, rotation}) ||
      glm::any(glm::lessThan(halfExtents, glm::vec3(0.0f)))) {
    return reportBadValue("overlapBox", "centre, size or rotation is not finite and valid");
  }
  updateStaleBounds();
  overlapQuery_->setBox(center, halfExtents, rotation);
  overlapQuery_->run(*broadphase_, mask, out);
}

// --- Lookups -------------------------------------------------------------------------------------

ColliderRecord* PhysicsWorld::findCollider(ColliderId id, const char* operation) const {
  // The operation is the name of the public method, so the log shows which call was given the bad
  // id. The record returned can be changed although this method is const, because the map holds
  // pointers to the records.
  const auto it = colliders_.find(id.value);
  if (it == colliders_.end()) {
    reportBadValue(operation, "no collider with id " + std::to_string(id.value));
    return nullptr;
  }
  return it->second.get();
}

// Works like findCollider. The pointer is good until destroyBody; after that the record may be
// freed or serve another id, so callers look it up afresh on each call.
BodyRecord* PhysicsWorld::findBody(BodyId id, const char* operation) const {
  const auto it = bodies_.find(id.value);
  if (it == bodies_.end()) {
    reportBadValue(operation, "no body with id " + std::to_string(id.value));
    return nullptr;
  }
  return it->second.get();
}

}  // namespace kv
