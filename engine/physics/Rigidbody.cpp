#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace kv {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints) {}

Rigidbody::~Rigidbody() {
  // Normally gone already (on-disable); a body freed without its hooks must not stay behind.
  if (system_ != nullptr) system_->bodyDormant(*this);
}

void Rigidbody::describe(FieldList& fields) {
  fields.KV_FIELD(mass).KV_FIELD(useGravity).KV_FIELD(isKinematic).KV_FIELD(constraints);
}

void Rigidbody::onLive() {
  // Without a physics system (a world run on its own) bodies are plain data.
  if (PhysicsSystem::hasCurrent()) PhysicsSystem::current().bodyLive(*this);
}

void Rigidbody::onDormant() {
  if (system_ != nullptr) system_->bodyDormant(*this);
}

bool Rigidbody::syncedWithWorld() {
  if (!inWorld()) return false;
  system_->pushFields(*this);
  return true;
}

Pose Rigidbody::worldPose() const {
  // A move of the object that the next step has not taken to the body yet is where the body
  // is headed: the step would put it there, so reading the body must not undo it.
  const Transform& t = transform();
  if (!inWorld() || t.hasChanged()) return {t.position(), t.rotation()};
  return system_->world().bodyPose(id_);
}

Vec3 Rigidbody::velocity() const {
  return inWorld() ? system_->world().bodyVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& velocity) {
  if (syncedWithWorld()) system_->world().setBodyVelocity(id_, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
  return inWorld() ? system_->world().bodyAngularVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
  if (syncedWithWorld()) system_->world().setBodyAngularVelocity(id_, angularVelocity);
}

Vec3 Rigidbody::position() const {
  return worldPose().position;
}

Quat Rigidbody::rotation() const {
  return worldPose().rotation;
}

void Rigidbody::setPosition(const Vec3& position) {
  Pose pose = worldPose();
  pose.position = position;
  teleport(pose);
}

void Rigidbody::setRotation(const Quat& rotation) {
  Pose pose = worldPose();
  pose.rotation = rotation;
  teleport(pose);
}

void Rigidbody::teleport(const Pose& pose) {
  Transform& t = transform();
  t.setPositionAndRotation(pose.position, pose.rotation);
  if (!syncedWithWorld()) return;
  system_->world().setBodyPose(id_, pose);
  transformPose_ = {t.position(), t.rotation()};
}

void Rigidbody::movePosition(const Vec3& position) {
  Pose pose = worldPose();
  pose.position = position;
  travel(pose);
}

void Rigidbody::moveRotation(const Quat& rotation) {
  Pose pose = worldPose();
  pose.rotation = rotation;
  travel(pose);
}

void Rigidbody::rotateTowards(const Quat& target, float maxDegrees) {
  Pose pose = worldPose();
  pose.rotation = kv::rotateTowards(pose.rotation, target, maxDegrees);
  travel(pose);
}

void Rigidbody::travel(const Pose& pose) {
  if (!syncedWithWorld()) return transform().setPositionAndRotation(pose.position, pose.rotation);
  system_->world().moveKinematicBody(id_, pose);
  moved_ = true;
}

void Rigidbody::freezeRotation(bool freeze) {
  if (freeze) {
    constraints |= RigidbodyConstraints::FreezeRotation;
  } else {
    constraints &= ~RigidbodyConstraints::FreezeRotation;
  }
  syncedWithWorld();
}

}  // namespace kv
