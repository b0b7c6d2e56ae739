/*
 * Times a pooled copy's stay in the scene: enabling looks up the pool's object by name and starts
 * one timer, disabling cancels it, and the timer running out hands the copy to the pooler.
 */
#include "game/enemies/ReturnToPoolAfterTime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/GenericObjectPooler.h"

namespace game {

void ReturnToPoolAfterTime::describe(kv::FieldList& fields) {
  fields.KV_FIELD(Pool).KV_FIELD(TimeToReturn).KV_FIELD(PoolObject);
}

void ReturnToPoolAfterTime::onEnable() {
  PoolObject = kv::Ref<kv::SceneObject>(world().find(kv::Name(Pool)));
  invoke(&ReturnToPoolAfterTime::ReturnToPool, TimeToReturn);
}

void ReturnToPoolAfterTime::onDisable() {
  cancelInvoke(&ReturnToPoolAfterTime::ReturnToPool);
}

void ReturnToPoolAfterTime::ReturnToPool() {
  kv::SceneObject* holder = PoolObject.get();
  GenericObjectPooler* pool = holder ? holder->getComponent<GenericObjectPooler>() : nullptr;
  // If the named object or its pooler is not found, the copy stays out.
  if (pool) pool->DestroyObjectPool(object());
}

}  // namespace game
