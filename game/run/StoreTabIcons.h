#pragma once

namespace kv {
class SpriteLibrary;
}

namespace game {

// The pictures of the four store tabs, as the retry screen's upgrade hint shows them:
// "IconSpaceship", "IconEngine", "IconPrimaryWeapon" and "IconSecondaryWeapon". Painted once
// into `library` from a few flat shapes; asking again adds nothing.
void addStoreTabIcons(kv::SpriteLibrary& library);

}  // namespace game
