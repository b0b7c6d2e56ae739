#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/HookDispatch.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace kv {
namespace {

PhysicsSystem* gCurrentPhysics = nullptr;

// A collider's pose relative to its body is worked out from world values and picks up
// rounding as the body moves; closer than this counts as unchanged, so that the body's shape
// is not rebuilt over noise.
constexpr float kSameDistance = 1e-5f;
constexpr float kSameRotation = 1e-7f;  // 1 - |cos(half angle)|

// A collider's world key is its entity handle, so an event can never reach a freed component.
std::uint64_t keyOf(const Entity& entity) {
  return std::uint64_t{entity.slot()} << 32 | entity.generation();
}

// The entry of `object` in a list of bodies sorted by object, or where it would go.
template <class Entries>
auto entryOf(Entries& entries, const SceneObject& object) {
  return std::lower_bound(entries.begin(), entries.end(), &object,
                          [](const auto& entry, const SceneObject* key) {
                            return std::less<const SceneObject*>()(entry.object, key);
                          });
}

Collider* colliderWithKey(std::uint64_t key) {
  return static_cast<Collider*>(
      entity_table::lookup(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)));
}

Pose poseOf(const Transform& transform) {
  return {transform.position(), transform.rotation()};
}

bool nearlyEqual(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) <= kSameDistance * (1.0f + glm::length(a));
}

bool samePose(const Pose& a, const Pose& b) {
  return nearlyEqual(a.position, b.position) &&
         1.0f - std::abs(glm::dot(a.rotation, b.rotation)) <= kSameRotation;
}

bool identical(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// Where `part` is in the frame of `body` (position and rotation; scale stays with the shape).
Pose relativePose(const Transform& body, const Transform& part) {
  if (&body == &part) return {};
  const Quat inverse = glm::inverse(body.rotation());
  return {inverse * (part.position() - body.position()), glm::normalize(inverse * part.rotation())};
}

bool beingDestroyed(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (t->object().isDestroying()) return true;
  }
  return false;
}

bool goingAway(const Collider& collider) {
  return collider.isDestroying() || beingDestroyed(collider.object());
}

bool validMass(float mass) {
  return mass > 0.0f && std::isfinite(mass);
}

Axes positionAxes(RigidbodyConstraints constraints) {
  return static_cast<Axes>(static_cast<std::uint8_t>(constraints) >> 1 & 7u);
}

Axes rotationAxes(RigidbodyConstraints constraints) {
  return static_cast<Axes>(static_cast<std::uint8_t>(constraints) >> 4 & 7u);
}

std::string describe(const Component& component) {
  return std::string(component.type().name.view()) + " on \"" + component.object().name().str() +
         "\"";
}

Hook hookFor(const ContactEvent& event) {
  switch (event.phase) {
    case ContactPhase::Enter:
      return event.trigger ? Hook::TriggerEnter : Hook::CollisionEnter;
    case ContactPhase::Stay:
      return event.trigger ? Hook::TriggerStay : Hook::CollisionStay;
    case ContactPhase::Exit:
      break;
  }
  return event.trigger ? Hook::TriggerExit : Hook::CollisionExit;
}

// The objects that hear of a collider's contacts: its own, then its body's when that differs.
template <class Deliver>
void forEachListener(Collider& collider, Deliver&& deliver) {
  SceneObject& own = collider.object();
  if (!beingDestroyed(own)) deliver(own);
  Rigidbody* body = collider.attachedRigidbody();
  if (body != nullptr && &body->object() != &own && !beingDestroyed(body->object())) {
    deliver(body->object());
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
  gCurrentPhysics = this;
  colliders_.reserve(1024);
  fresh_.reserve(64);
  bodies_.reserve(64);
  bodyOnObject_.reserve(64);
  found_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
  // Components that outlive the system become plain data.
  for (Collider* collider : colliders_) {
    collider->system_ = nullptr;
    collider->id_ = {};
    collider->body_ = nullptr;
  }
  for (Rigidbody* body : bodies_) {
    body->system_ = nullptr;
    body->id_ = {};
    body->riders_.clear();
  }
  if (gCurrentPhysics == this) gCurrentPhysics = nullptr;
}

PhysicsSystem& PhysicsSystem::current() {
  return *gCurrentPhysics;
}

bool PhysicsSystem::hasCurrent() {
  return gCurrentPhysics != nullptr;
}

// --- Colliders -----------------------------------------------------------------------------------

void PhysicsSystem::colliderLive(Collider& collider) {
  if (collider.system_ == nullptr) {
    collider.system_ = this;
    collider.index_ = colliders_.size();
    colliders_.push_back(&collider);
  }
  if (collider.id_) world_.setColliderEnabled(collider.id_, true);
  // While it was out, its transform may have changed without anyone noticing. A collider
  // added at run time gets its fields set after it went live, so a shape that cannot be
  // built yet is only reported if it still cannot at the next step.
  pushCollider(collider, true, true);
  if (std::find(fresh_.begin(), fresh_.end(), &collider) == fresh_.end()) {
    fresh_.push_back(&collider);
  }
}

void PhysicsSystem::colliderDormant(Collider& collider) {
  if (collider.id_) world_.setColliderEnabled(collider.id_, false);
}

void PhysicsSystem::colliderDestroyed(Collider& collider) {
  if (collider.body_ != nullptr) std::erase(collider.body_->riders_, &collider);
  collider.body_ = nullptr;
  if (collider.id_) world_.destroyCollider(collider.id_);
  collider.id_ = {};
  std::erase(fresh_, &collider);
  Collider* last = colliders_.back();
  colliders_[collider.index_] = last;
  last->index_ = collider.index_;
  colliders_.pop_back();
  collider.system_ = nullptr;
}

void PhysicsSystem::pushColliders() {
  refreshAttachments();
  for (Collider* collider : colliders_) {
    if (collider->isLive()) pushCollider(*collider, collider->transform().hasChanged());
  }
}

void PhysicsSystem::pushFreshColliders() {
  refreshAttachments();
  for (Collider* collider : fresh_) {
    if (collider->isLive()) pushCollider(*collider, collider->transform().hasChanged(), true);
  }
}

void PhysicsSystem::pushCollider(Collider& collider, bool moved, bool quiet) {
  refreshShape(collider, quiet);
  if (!collider.id_) return createInWorld(collider);
  if (collider.isTrigger != collider.trigger_) {
    collider.trigger_ = collider.isTrigger;
    world_.setColliderTrigger(collider.id_, collider.trigger_);
  }
  if (const int layer = collider.object().layer(); layer != collider.layer_) {
    collider.layer_ = layer;
    world_.setColliderLayer(collider.id_, layer);
  }
  if (moved) {
    // A changed transform may also mean a new parent, and so another body.
    attach(collider);
    pushPose(collider);
  }
}

void PhysicsSystem::refreshShape(Collider& collider, bool quiet) {
  const bool changed = collider.refreshShape(collider.shape_);
  if (!changed && collider.shapeRead_) return;
  collider.shapeRead_ = true;
  if (const std::string problem = collider.shape_.problem(); !problem.empty()) {
    // The world keeps the last good shape, if there was one.
    collider.shapeRejected_ = true;
    if (quiet) {
      collider.shapeRead_ = false;  // looked at again, and reported, at the next push
    } else {
      log::error(describe(collider) + ": " + problem);
    }
    return;
  }
  collider.shapeRejected_ = false;
  if (collider.id_) world_.setColliderShape(collider.id_, collider.shape_);
}

void PhysicsSystem::createInWorld(Collider& collider) {
  if (collider.shapeRejected_) return;
  const Transform& transform = collider.transform();
  ColliderDesc desc;
  desc.shape = collider.shape_;
  desc.trigger = collider.isTrigger;
  desc.layer = collider.object().layer();
  desc.userKey = keyOf(collider);
  collider.id_ = world_.createCollider(desc, poseOf(transform), transform.lossyScale());
  if (!collider.id_) {
    // The world said why; try again when the fields change.
    collider.shapeRejected_ = true;
    log::error(describe(collider) + " has no place in the physics world");
    return;
  }
  collider.trigger_ = desc.trigger;
  collider.layer_ = desc.layer;
  collider.scale_ = transform.lossyScale();
  collider.pose_ = poseOf(transform);
  attach(collider);
  if (!pendingIgnores_.empty()) applyPendingIgnores();
}

void PhysicsSystem::refreshAttachments() {
  if (!attachmentsStale_) return;
  attachmentsStale_ = false;
  for (Collider* collider : colliders_) {
    if (collider->isLive() && collider->id_) attach(*collider);
  }
}

Rigidbody* PhysicsSystem::bodyFor(const SceneObject& object) const {
  if (bodyOnObject_.empty()) return nullptr;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (auto found = entryOf(bodyOnObject_, t->object());
        found != bodyOnObject_.end() && found->object == &t->object()) {
      return found->body;
    }
  }
  return nullptr;
}

void PhysicsSystem::attach(Collider& collider) {
  Rigidbody* body = bodyFor(collider.object());
  if (body == collider.body_) return;
  detach(collider);
  if (body == nullptr) {
    collider.pose_ = poseOf(collider.transform());
    world_.setColliderPose(collider.id_, collider.pose_);
    return;
  }
  collider.body_ = body;
  body->riders_.push_back(&collider);
  collider.localPose_ = relativePose(body->transform(), collider.transform());
  world_.attachCollider(collider.id_, body->id_, collider.localPose_);
}

void PhysicsSystem::detach(Collider& collider) {
  if (collider.body_ == nullptr) return;
  std::erase(collider.body_->riders_, &collider);
  collider.body_ = nullptr;
  world_.detachCollider(collider.id_);
}

void PhysicsSystem::pushPose(Collider& collider) {
  const Transform& transform = collider.transform();
  if (const Vec3 scale = transform.lossyScale(); !nearlyEqual(scale, collider.scale_)) {
    collider.scale_ = scale;
    world_.setColliderScale(collider.id_, scale);
  }
  Rigidbody* body = collider.body_;
  if (body == nullptr) {
    // Compared first: a pose handed to the world makes the next query refresh every bound.
    if (const Pose pose = poseOf(transform); !identical(pose, collider.pose_)) {
      collider.pose_ = pose;
      world_.setColliderPose(collider.id_, pose);
    }
    return;
  }
  // Between the body and the collider only a child's own moves change where it rides.
  if (&body->object() == &collider.object()) return;
  if (const Pose local = relativePose(body->transform(), transform);
      !samePose(local, collider.localPose_)) {
    collider.localPose_ = local;
    world_.attachCollider(collider.id_, body->id_, local);
  }
}

// --- Bodies --------------------------------------------------------------------------------------

void PhysicsSystem::bodyLive(Rigidbody& body) {
  SceneObject& object = body.object();
  const auto entry = entryOf(bodyOnObject_, object);
  if (entry != bodyOnObject_.end() && entry->object == &object) {
    log::error(describe(body) + ": the object already has a Rigidbody; this one is ignored");
    return;
  }
  BodyDesc desc;
  desc.pose = poseOf(body.transform());
  desc.mass = validMass(body.mass) ? body.mass : 1.0f;
  desc.useGravity = body.useGravity;
  desc.kinematic = body.isKinematic;
  if (!validMass(body.mass)) {
    log::error(describe(body) + ": mass must be finite and above 0, got " +
               std::to_string(body.mass) + "; using 1");
  }
  body.id_ = world_.createBody(desc);
  if (!body.id_) return;  // the world said why
  body.system_ = this;
  body.index_ = bodies_.size();
  bodies_.push_back(&body);
  bodyOnObject_.insert(entryOf(bodyOnObject_, object), {&object, &body});
  body.mass_ = body.mass;
  body.useGravity_ = desc.useGravity;
  body.kinematic_ = desc.kinematic;
  body.constraints_ = RigidbodyConstraints::None;
  body.moved_ = false;
  body.transformPose_ = desc.pose;
  pushFields(body);
  attachmentsStale_ = true;
}

void PhysicsSystem::bodyDormant(Rigidbody& body) {
  if (body.system_ != this) return;
  // The world leaves the colliders where the body had them; from now on their transforms
  // place them (or another body picks them up before they are next used).
  for (Collider* collider : body.riders_) collider->body_ = nullptr;
  world_.destroyBody(body.id_);
  for (Collider* collider : body.riders_) {
    if (!collider->id_) continue;
    collider->pose_ = poseOf(collider->transform());
    world_.setColliderPose(collider->id_, collider->pose_);
  }
  body.riders_.clear();
  body.id_ = {};
  bodyOnObject_.erase(entryOf(bodyOnObject_, body.object()));
  Rigidbody* last = bodies_.back();
  bodies_[body.index_] = last;
  last->index_ = body.index_;
  bodies_.pop_back();
  body.system_ = nullptr;
  attachmentsStale_ = true;
}

void PhysicsSystem::pushFields(Rigidbody& body) {
  if (body.mass != body.mass_) {
    body.mass_ = body.mass;
    if (validMass(body.mass)) {
      world_.setBodyMass(body.id_, body.mass);
    } else {
      log::error(describe(body) + ": mass must be finite and above 0, got " +
                 std::to_string(body.mass) + "; keeping the last one");
    }
  }
  if (body.useGravity != body.useGravity_) {
    body.useGravity_ = body.useGravity;
    world_.setBodyUseGravity(body.id_, body.useGravity);
  }
  if (body.isKinematic != body.kinematic_) {
    body.kinematic_ = body.isKinematic;
    world_.setBodyKinematic(body.id_, body.isKinematic);
  }
  if (body.constraints != body.constraints_) {
    body.constraints_ = body.constraints;
    world_.setBodyFrozenPosition(body.id_, positionAxes(body.constraints));
    world_.setBodyFrozenRotation(body.id_, rotationAxes(body.constraints));
  }
}

void PhysicsSystem::pushBodies() {
  for (Rigidbody* body : bodies_) {
    pushFields(*body);
    const Transform& transform = body->transform();
    if (!transform.hasChanged()) continue;
    const Pose pose = poseOf(transform);
    if (identical(pose, body->transformPose_)) continue;
    body->transformPose_ = pose;
    if (body->kinematic_) {
      world_.moveKinematicBody(body->id_, pose);
    } else {
      world_.setBodyPose(body->id_, pose);
    }
  }
}

void PhysicsSystem::writeBack() {
  for (Rigidbody* body : bodies_) {
    if (body->kinematic_ && !body->moved_) continue;
    body->moved_ = false;
    const Pose pose = world_.bodyPose(body->id_);
    Transform& transform = body->transform();
    transform.setPositionAndRotation(pose.position, pose.rotation);
    // The body put it there; only the game's own moves count as changes for the next push.
    transform.clearChanged();
    body->transformPose_ = poseOf(transform);
  }
}

// --- The step ------------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
  pushBodies();
  pushColliders();
  for (Collider* collider : colliders_) {
    if (collider->isLive()) collider->transform().clearChanged();
  }
  for (Rigidbody* body : bodies_) body->transform().clearChanged();
  fresh_.clear();
  world_.step(dt);
  writeBack();
  dispatchEvents();
}

void PhysicsSystem::dispatchEvents() {
  if (world_.events().empty()) return;
  // Contact hooks belong to the physics step, and see its time step as their delta time.
  Clock* clock = World::hasCurrent() ? &World::current().clock() : nullptr;
  const bool wasInFixedStep = clock != nullptr && clock->inFixedStep;
  if (clock != nullptr) clock->inFixedStep = true;
  for (const ContactEvent& event : world_.events()) {
    Collider* a = colliderWithKey(event.keyA);
    Collider* b = colliderWithKey(event.keyB);
    if (a == nullptr || b == nullptr || goingAway(*a) || goingAway(*b)) continue;
    const Hook hook = hookFor(event);
    // Both sides hear of an event that has begun, even when the first side's hooks destroy
    // something; the handles are read again in case a hook freed objects outright.
    if (event.trigger) {
      forEachListener(*a, [&](SceneObject& o) { HookDispatch::trigger(o, hook, *b); });
      a = colliderWithKey(event.keyA);
      b = colliderWithKey(event.keyB);
      if (a == nullptr || b == nullptr) continue;
      forEachListener(*b, [&](SceneObject& o) { HookDispatch::trigger(o, hook, *a); });
      continue;
    }
    Collision aboutB{b, b->attachedRigidbody(), &b->object(), event.point, event.normal};
    forEachListener(*a, [&](SceneObject& o) { HookDispatch::collision(o, hook, aboutB); });
    a = colliderWithKey(event.keyA);
    b = colliderWithKey(event.keyB);
    if (a == nullptr || b == nullptr) continue;
    Collision aboutA{a, a->attachedRigidbody(), &a->object(), event.point, -event.normal};
    forEachListener(*b, [&](SceneObject& o) { HookDispatch::collision(o, hook, aboutA); });
  }
  if (clock != nullptr) clock->inFixedStep = wasInFixedStep;
}

// --- Queries -------------------------------------------------------------------------------------

Collider* PhysicsSystem::colliderOf(ColliderId id) const {
  return colliderWithKey(world_.colliderKey(id));
}

bool PhysicsSystem::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
  pushFreshColliders();
  const std::optional<RayHit> found =
      world_.rayCast(ray.origin, ray.direction, maxDistance, mask.bits);
  if (!found) return false;
  Collider* collider = colliderOf(found->collider);
  if (collider == nullptr) return false;
  hit.collider = collider;
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  hit.rigidbody = collider->attachedRigidbody();
  hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &collider->transform();
  return true;
}

void PhysicsSystem::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                  LayerMask mask) {
  pushFreshColliders();
  world_.overlapSphere(center, radius, mask.bits, found_);
  out.clear();
  for (ColliderId id : found_) {
    if (Collider* collider = colliderOf(id)) out.push_back(collider);
  }
}

void PhysicsSystem::overlapBox(Vec3 center, Vec3 halfExtents, const Quat& rotation,
                               std::vector<Collider*>& out, LayerMask mask) {
  pushFreshColliders();
  world_.overlapBox(center, halfExtents, rotation, mask.bits, found_);
  out.clear();
  for (ColliderId id : found_) {
    if (Collider* collider = colliderOf(id)) out.push_back(collider);
  }
}

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // A collider that has not been live yet (one of a scene still waking up) takes the rule
  // when it enters the world.
  std::erase_if(pendingIgnores_, [&](const PendingIgnore& pending) {
    return (pending.a.get() == &a && pending.b.get() == &b) ||
           (pending.a.get() == &b && pending.b.get() == &a);
  });
  if (a.id_ && b.id_) {
    world_.ignoreCollision(a.id_, b.id_, ignore);
  } else {
    pendingIgnores_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), ignore});
  }
}

void PhysicsSystem::applyPendingIgnores() {
  std::erase_if(pendingIgnores_, [this](const PendingIgnore& pending) {
    Collider* a = pending.a.get();
    Collider* b = pending.b.get();
    if (!a || !b) return true;  // one of them is gone: nothing to keep apart
    if (!a->id_ || !b->id_) return false;
    world_.ignoreCollision(a->id_, b->id_, pending.ignore);
    return true;
  });
}

}  // namespace kv
