/*
 * Strips a homing missile of its run components when no ship is in the run, and switches off its
 * collisions with the ship and the sale goods.
 */
#include "game/store/StoreMissile.h"

#include <vector>

#include "game/run/DestroyAfterTime.h"
#include "game/run/HomingMissile.h"
#include "game/store/ShotExhibit.h"

namespace game {
namespace {

const kv::Name kSaleItem{"SaleItem"};

}  // namespace

void StoreMissile::awake() {
  if (shot_exhibit::shipInRun(world())) return;
  shot_exhibit::removeFromTree<DestroyAfterTime, HomingMissile>(object());
}

void StoreMissile::start() {
  if (kv::SceneObject* ship = shot_exhibit::shipInRun(world())) {
    shot_exhibit::ignoreCollisions(object(), *ship);
  }
  std::vector<kv::SceneObject*> goods;
  world().findAllWithTag(kSaleItem, goods);
  for (kv::SceneObject* good : goods) {
    // An exhibit carries the tag itself, so the search can return this very missile.
    if (good != &object()) shot_exhibit::ignoreCollisions(object(), *good);
  }
}

}  // namespace game
