/*
 * Keeps effect copies for reuse in a first-in, first-out list. start warms the pool by making
 * copies and returning them at once; Gimme takes from the front of the list and makes a new copy
 * only when no usable one is left. Users must hand copies back through DestroyObjectPool, or the
 * pool runs dry at its limit.
 */
#include "game/enemies/GenericObjectPooler.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/FindComponent.h"

namespace game {

void GenericObjectPooler::describe(kv::FieldList& fields) {
  fields.KV_FIELD(warmAmount)
      .KV_FIELD(maxAmount)
      .KV_FIELD(objectsToPool)
      .KV_FIELD(availablePoolObjects)
      .KV_FIELD(countInstantiated);
}

GenericObjectPooler* GenericObjectPooler::Named(kv::Name poolName) {
  return findComponent<GenericObjectPooler>(kv::World::current(), poolName);
}

void GenericObjectPooler::start() {
  InitPool();
}

kv::SceneObject* GenericObjectPooler::makeCopy() {
  if (objectsToPool.empty()) return nullptr;
  const auto index =
      static_cast<std::size_t>(kv::Random::range(0, static_cast<int>(objectsToPool.size())));
  const kv::SceneObject* source = objectsToPool[index].get();
  if (!source) return nullptr;
  // The copy keeps its template's rotation but not its position, so whoever takes it has to place
  // it.
  kv::SceneObject* copy =
      world().instantiate(*source, {20.0f, 20.0f, 20.0f}, source->transform().rotation());
  copy->setActive(true);
  return copy;
}

void GenericObjectPooler::InitPool() {
  for (int i = 0; i < warmAmount; ++i) {
    kv::SceneObject* copy = makeCopy();
    // With no templates, or when the picked one is gone, warming ends early with fewer copies.
    if (!copy) return;
    // Each warm copy passes through its enable and disable handling once before play.
    DestroyObjectPool(*copy);
    ++countInstantiated;
  }
}

kv::SceneObject* GenericObjectPooler::Gimme() {
  // Entries destroyed with their scene are dropped on the way.
  while (!availablePoolObjects.empty()) {
    kv::SceneObject* copy = availablePoolObjects.front().get();
    availablePoolObjects.erase(availablePoolObjects.begin());
    if (!copy) continue;
    copy->setActive(true);
    return copy;
  }
  // Refusing only above the limit lets a pool hold maxAmount + 1 copies.
  if (countInstantiated > maxAmount) return nullptr;
  kv::SceneObject* copy = makeCopy();
  // A failed copy is not counted, so it uses up none of the limit.
  if (copy) ++countInstantiated;
  return copy;
}

void GenericObjectPooler::DestroyObjectPool(kv::SceneObject& obj) {
  // Listing the copy before switching it off means a second return from its disable handling would
  // find the entry and add nothing.
  const kv::Ref<kv::SceneObject> entry(&obj);
  if (std::find(availablePoolObjects.begin(), availablePoolObjects.end(), entry) ==
      availablePoolObjects.end()) {
    availablePoolObjects.push_back(entry);
  }
  obj.setActive(false);
}

}  // namespace game
