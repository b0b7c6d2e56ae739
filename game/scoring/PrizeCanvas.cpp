#include "game/scoring/PrizeCanvas.h"

#include "engine/anim/ChestAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

const kv::Name kRevealName{"FCTreat"};

}  // namespace

void PrizeCanvas::describe(kv::FieldList& fields) {
  fields.KV_METHOD(DestroyPrizeDetail);
}

void PrizeCanvas::DestroyPrizeDetail() {
  kv::World& w = world();
  w.destroy(&object());
  kv::SceneObject* reveal = w.find(kRevealName);
  if (!reveal) return;
  // The chest goes once its lid has shut, so that the closing is seen.
  float closing = 0.0f;
  if (auto* chest = reveal->getComponent<kv::ChestAnimation>()) {
    chest->close();
    closing = chest->closeSeconds;
  }
  w.destroy(reveal, closing);
}

}  // namespace game
