#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On a template of a GenericObjectPooler: every time the copy is enabled, its return to the
// pool named `Pool` is scheduled `TimeToReturn` seconds later. A pending return is cancelled
// when the copy is switched off some other way, so a stale timer never sends a copy that has
// since been handed out again back early.
class ReturnToPoolAfterTime : public kv::Behaviour {
  KV_BEHAVIOUR(ReturnToPoolAfterTime)
 public:
  ReturnToPoolAfterTime() = default;
  explicit ReturnToPoolAfterTime(float timeToReturn) : TimeToReturn(timeToReturn) {}

  std::string Pool;
  float TimeToReturn = 2.0f;
  kv::Ref<kv::SceneObject> PoolObject;

  static void describe(kv::FieldList& fields);

  void ReturnToPool();

 private:
  void onEnable() override;
  void onDisable() override;
};

// The same for shots, which stay out a little longer by default.
class ReturnToPoolAfterTimeBullet : public ReturnToPoolAfterTime {
  KV_BEHAVIOUR(ReturnToPoolAfterTimeBullet)
 public:
  ReturnToPoolAfterTimeBullet() : ReturnToPoolAfterTime(3.0f) {}
};

}  // namespace game
