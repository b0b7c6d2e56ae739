#pragma once

namespace kv {
class World;
}

namespace game {

class PlayerController;

// The PlayerController of the active object tagged "Player", looked up afresh at every call;
// null when there is no ship or it has no controller.
PlayerController* findShipController(const kv::World& world);

}  // namespace game
