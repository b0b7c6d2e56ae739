#include "game/stage/SpikesDeath.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"

namespace game {
namespace {

const kv::Name kFade{"Fade"};

}  // namespace

kv::Routine SpikesDeath::Fade() {
  if (kv::Animator* fade = FadeRed.get()) fade->setTrigger(kFade);
  co_await kv::NextFrame{};
}

void SpikesDeath::onTriggerEnter(kv::Collider& other) {
  kv::SceneObject& entering = other.object();
  if (!entering.compareTag(tags::Player)) return;
  startRoutine(Fade());
  const kv::SceneObject* spawn = Spawn.get();
  if (!spawn) return;
  const kv::Vec3 to = spawn->transform().position();
  entering.transform().setPosition(to);
  // The ship flies on its body: it is put there too, or the next step would carry it back.
  if (auto* body = entering.getComponent<kv::Rigidbody>()) body->setPosition(to);
}

}  // namespace game
