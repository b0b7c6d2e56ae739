#include "game/stage/CoinFestival.h"

#include "engine/core/SceneObject.h"

namespace game {

void CoinFestival::describe(kv::FieldList& fields) {
  fields.KV_METHOD(Refill);
}

// Scheduled calls keep running while the coin is switched off, which is what brings it back.
void CoinFestival::start() {
  invokeRepeating(&CoinFestival::Refill, 0.25f, 0.25f);
}

void CoinFestival::Refill() {
  object().setActive(true);
}

}  // namespace game
