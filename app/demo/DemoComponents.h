#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

// The engine's demonstration scene: crates copied from a template rain onto a floor while a
// tweened kinematic pusher sweeps them off; each crate lives a while, shrinks away and is
// destroyed, unless it fell off first.
namespace kv::app::demo {

class DemoSpawner : public Behaviour {
  KV_BEHAVIOUR(DemoSpawner)
 public:
  TemplateRef crate;
  float interval = 0.25f;
  Vec3 area{4.0f, 0.0f, 2.0f};
  float height = 8.0f;

  static void describe(FieldList& fields);

 private:
  void start() override;
  void Spawn();
};

class DemoPusher : public Behaviour {
  KV_BEHAVIOUR(DemoPusher)
 public:
  Vec3 travel{10.0f, 0.0f, 0.0f};
  float seconds = 2.0f;

  static void describe(FieldList& fields);

 private:
  void start() override;
};

class DemoCrate : public Behaviour {
  KV_BEHAVIOUR(DemoCrate)
 public:
  float lifetime = 6.0f;
  float fallLimit = -6.0f;

  static void describe(FieldList& fields);

 private:
  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;
  Routine LiveThenShrink();

  bool landed_ = false;
};

// What the demo reports at the end of a headless run.
struct DemoStats {
  static inline long long spawned = 0;
  static inline long long landed = 0;
  static inline long long shrunk = 0;
  static inline long long fellOff = 0;
  static inline long long pusherLegs = 0;
};

void registerDemoComponents();

}  // namespace kv::app::demo
