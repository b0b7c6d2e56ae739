#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Pool of effect copies on a named pool object ("ExplosionPool", ...): hands out the copy
// returned longest ago and takes copies back through DestroyObjectPool. It destroys nothing.
class GenericObjectPooler : public kv::Behaviour {
  KV_BEHAVIOUR(GenericObjectPooler)
 public:
  int warmAmount = 10;
  int maxAmount = 20;
  std::vector<kv::TemplateRef> objectsToPool;
  std::vector<kv::Ref<kv::SceneObject>> availablePoolObjects;
  int countInstantiated = 0;

  static void describe(kv::FieldList& fields);

  void InitPool();
  // An active copy, or null when the pool is exhausted.
  kv::SceneObject* Gimme();
  // Gives `obj` back: appended to the available list (once) and deactivated.
  void DestroyObjectPool(kv::SceneObject& obj);

  // The pool on the scene object of that name, if there is one.
  static GenericObjectPooler* Named(kv::Name poolName);

 private:
  void start() override;
  kv::SceneObject* makeCopy();
};

}  // namespace game
