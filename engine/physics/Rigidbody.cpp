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

Pose Rigidbody::worldPose() const {
  if (inWorld()) return system_->world().bodyPose(id_);
  return {transform().position(), transform().rotation()};
}

Vec3 Rigidbody::velocity() const {
  return inWorld() ? system_->world().bodyVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& velocity) {
  if (inWorld()) system_->world().setBodyVelocity(id_, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
  return inWorld() ? system_->world().bodyAngularVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
  if (inWorld()) system_->world().setBodyAngularVelocity(id_, angularVelocity);
}

Vec3 Rigidbody::position() const {
  return worldPose().position;
}

Quat Rigidbody::rotation() const {
  return worldPose().rotation;
}

void Rigidbody::setPosition(const Vec3& position) {
  if (inWorld()) {
    Pose pose = worldPose();
    pose.position = position;
    system_->world().setBodyPose(id_, pose);
  }
  transform().setPosition(position);
}

void Rigidbody::setRotation(const Quat& rotation) {
  if (inWorld()) {
    Pose pose = worldPose();
    pose.rotation = rotation;
    system_->world().setBodyPose(id_, pose);
  }
  transform().setRotation(rotation);
}

void Rigidbody::movePosition(const Vec3& position) {
  if (!inWorld()) return transform().setPosition(position);
  Pose pose = worldPose();
  pose.position = position;
  system_->world().moveKinematicBody(id_, pose);
  moved_ = true;
}

void Rigidbody::moveRotation(const Quat& rotation) {
  if (!inWorld()) return transform().setRotation(rotation);
  Pose pose = worldPose();
  pose.rotation = rotation;
  system_->world().moveKinematicBody(id_, pose);
  moved_ = true;
}

void Rigidbody::rotateTowards(const Quat& target, float maxDegrees) {
  if (!inWorld()) {
    return transform().setRotation(kv::rotateTowards(transform().rotation(), target, maxDegrees));
  }
  system_->world().rotateBodyTowards(id_, target, maxDegrees);
  moved_ = true;
}

void Rigidbody::freezeRotation(bool freeze) {
  if (freeze) {
    constraints |= RigidbodyConstraints::FreezeRotation;
  } else {
    constraints &= ~RigidbodyConstraints::FreezeRotation;
  }
  if (inWorld()) system_->pushFields(*this);
}

}  // namespace kv
