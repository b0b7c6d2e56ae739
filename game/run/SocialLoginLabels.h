#pragma once

namespace kv {
class World;
}

namespace game {

// Relabels the login buttons "Twitter Login" and "Facebook Login" (those that exist): their
// child "Text" reads "Logout" in grey while the player is logged in to that provider, "Login"
// in white otherwise.
void relabelLoginButtons(const kv::World& world);

}  // namespace game
