/*
 * Flies a small fixed set of shots from an exhibit. On each frame update() ages, moves and expires
 * the live ones, then calls fire() if the exhibit is in place and reloaded. A slot in flights_ is
 * free when its copy reference is empty.
 */
#include "game/store/ExhibitVolley.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void ExhibitVolley::describe(kv::FieldList& fields) {
  fields.KV_FIELD(shot)
      .KV_FIELD(reloadSeconds)
      .KV_FIELD(speed)
      .KV_FIELD(lifetimeSeconds)
      .KV_FIELD(onShowDistance)
      .KV_FIELD(restingX);
}

void ExhibitVolley::update() {
  const float dt = kv::Time::deltaTime();
  for (Flight& flight : flights_) {
    kv::SceneObject* copy = flight.copy.get();
    if (!copy) continue;
    flight.age += dt;
    if (flight.age >= lifetimeSeconds) {
      world().destroy(copy);
      flight.copy = {};
      continue;
    }
    // Shots fly along their own right-hand axis, as in a run.
    const kv::Vec3 heading = copy->transform().right() * copy->transform().localScale().x;
    // The heading carries the copy's x scale: at scale 2 the default speed 2.5 becomes 5 units a
    // second.
    copy->transform().setPosition(copy->transform().position() + heading * (speed * dt));
  }
  // Time counts while off show too, so an exhibit that returns after a full reload fires at once.
  sinceFired_ += dt;
  const bool onShow = std::abs(transform().position().x - restingX) < onShowDistance;
  if (onShow && sinceFired_ >= reloadSeconds) fire();
}

void ExhibitVolley::fire() {
  const kv::SceneObject* weapon = shot.get();
  if (!weapon) return;
  for (Flight& flight : flights_) {
    // If every slot is taken, the reload time is not reset and the next frame tries again.
    if (flight.copy) continue;
    kv::SceneObject* copy =
        world().instantiate(*weapon, transform().position(), transform().rotation());
    if (!copy) return;
    copy->transform().setLocalScale(transform().localScale());
    flight = {kv::Ref<kv::SceneObject>(copy), 0.0f};
    sinceFired_ = 0.0f;
    return;
  }
}

// The shots are separate objects in the world, so they are removed here along with their exhibit.
void ExhibitVolley::onDestroy() {
  for (Flight& flight : flights_) {
    if (kv::SceneObject* copy = flight.copy.get()) world().destroy(copy);
  }
}

}  // namespace game
