/*
 * Passes a behaviour's routines and scheduled calls to the world, which holds them with the
 * behaviour as their owner, and turns the component lifecycle callbacks into the game's hooks. A
 * lifecycle hook runs only if the behaviour's type is marked as having it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace kv {

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::startRoutine(Routine routine) {
  Routine::Handle coroutine = routine.release();
  if (!coroutine) return {};
  if (!object().activeInHierarchy()) {
    // release() took the coroutine out of `routine`, so a refused start has to destroy it here.
    coroutine.destroy();
    log::error("Routine of " + std::string(type().name.view()) + " on \"" + object().name().str() +
               "\" not started: the object is inactive");
    return {};
  }
  return world().routines().start(*this, coroutine);
}

void Behaviour::stopRoutine(RoutineHandle handle) {
  world().routines().stop(handle);
}

void Behaviour::stopAllRoutines() {
  world().routines().stopAllOf(*this);
}

void Behaviour::schedule(const MethodKey& key, float delay, float period) {
  // The delay becomes an absolute time: 2.5 asked for at 10 is due at 12.5.
  world().calls().schedule(*this, key, world().clock().time + delay, period);
}

void Behaviour::cancel(const MethodKey& key) {
  world().calls().cancel(*this, key);
}

bool Behaviour::scheduled(const MethodKey& key) const {
  return world().calls().isScheduled(*this, key);
}

void Behaviour::cancelAllInvokes() {
  world().calls().cancelAll(*this);
}

void Behaviour::onAwake() {
  if (type().has(Hook::Awake)) awake();
}

void Behaviour::onLive() {
  world().behaviourLive(*this);
  if (type().has(Hook::OnEnable)) onEnable();
}

void Behaviour::onDormant() {
  world().behaviourDormant(*this);
  if (type().has(Hook::OnDisable)) onDisable();
}

void Behaviour::onDestroyed() {
  // Both go before the hook, so onDestroy starts with no call of its own still scheduled.
  stopAllRoutines();
  cancelAllInvokes();
  if (type().has(Hook::OnDestroy)) onDestroy();
}

}  // namespace kv
