/*
 * Rains copies of a template crate, slides a pusher back and forth, and retires each crate by one
 * of two ways out: falling below a limit or shrinking after its lifetime. The components don't
 * call each other; they share only the static DemoStats counters, which the reporter added at
 * registration copies into the run's summary.
 */
#include "app/demo/DemoComponents.h"

#include "app/RunSummary.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace kv::app::demo {

void DemoSpawner::describe(FieldList& fields) {
  fields.KV_FIELD(crate).KV_FIELD(interval).KV_FIELD(area).KV_FIELD(height);
}

void DemoSpawner::start() {
  invokeRepeating(&DemoSpawner::Spawn, 0.1f, interval);
}

// The offset is added to the spawner's own position. `area` holds half sizes, so x = 4 spreads
// crates from -4 to 4; its y is unused because `height` takes that place.
void DemoSpawner::Spawn() {
  if (!crate) return;
  const Vec3 position{Random::range(-area.x, area.x), height, Random::range(-area.z, area.z)};
  const Quat rotation = eulerToQuat({0.0f, Random::range(0.0f, 90.0f), 0.0f});
  SceneObject* copy =
      world().instantiate(*crate.get(), transform().position() + position, rotation);
  if (auto* renderer = copy->getComponent<Renderer>()) {
    static const Color palette[] = {{0.9f, 0.35f, 0.3f, 1.0f},
                                    {0.3f, 0.75f, 0.45f, 1.0f},
                                    {0.3f, 0.5f, 0.95f, 1.0f},
                                    {0.95f, 0.8f, 0.25f, 1.0f},
                                    {0.75f, 0.45f, 0.9f, 1.0f}};
    // A crate without a renderer keeps the template's look and still counts as spawned.
    renderer->setColor(0, palette[Random::range(0, 5)]);
  }
  ++DemoStats::spawned;
}

void DemoPusher::describe(FieldList& fields) {
  fields.KV_FIELD(travel).KV_FIELD(seconds);
}

void DemoPusher::start() {
  TweenSystem::current()
      .moveLocal(object(), transform().localPosition() + travel, seconds)
      .ease(Ease::InOutSine)
      .pingPong()
      .onUpdate([](float fraction) {
        // A leg ends when the eased fraction reaches either end.
        if (fraction <= 0.0f || fraction >= 1.0f) ++DemoStats::pusherLegs;
      });
}

void DemoCrate::describe(FieldList& fields) {
  fields.KV_FIELD(lifetime).KV_FIELD(fallLimit);
}

void DemoCrate::start() {
  startRoutine(LiveThenShrink());
}

void DemoCrate::update() {
  if (transform().position().y < fallLimit) {
    ++DemoStats::fellOff;
    world().destroy(&object());
  }
}

// The first contact with anything counts as the landing, be it floor, pusher or another crate;
// `landed_` keeps later bumps out of the count.
void DemoCrate::onCollisionEnter(const Collision&) {
  if (landed_) return;
  landed_ = true;
  ++DemoStats::landed;
}

Routine DemoCrate::LiveThenShrink() {
  co_await WaitSeconds{lifetime};
  SceneObject& self = object();
  // `self` is a reference, so the callback reaches the object itself and not a local of this
  // routine, which has ended by then.
  TweenSystem::current().scale(self, Vec3(0.0f), 0.3f).ease(Ease::InBack).onComplete([&self] {
    ++DemoStats::shrunk;
    self.world().destroy(&self);
  });
}

void registerDemoComponents() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<DemoSpawner>();
  registry.add<DemoPusher>();
  registry.add<DemoCrate>();
  RunSummary::addReporter([](RunSummary& summary) {
    // Runs that spawned no crate get no demo lines, not even the pusher's.
    if (DemoStats::spawned == 0) return;
    summary.add("demo_crates_spawned", DemoStats::spawned);
    summary.add("demo_crates_landed", DemoStats::landed);
    summary.add("demo_crates_shrunk", DemoStats::shrunk);
    summary.add("demo_crates_fell_off", DemoStats::fellOff);
    summary.add("demo_pusher_legs", DemoStats::pusherLegs);
  });
}

}  // namespace kv::app::demo
