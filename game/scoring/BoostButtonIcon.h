#pragma once

namespace kv {
class SpriteLibrary;
}

namespace game {

// The picture on the head-up display's boost button, "IconBoost": two white chevrons pointing
// ahead with speed lines behind them, outlined and shadowed like the display's texts, so the
// button says "faster" without repeating the word the gauge beside it already carries. Painted
// once into `library`; asking again adds nothing.
void addBoostButtonIcon(kv::SpriteLibrary& library);

}  // namespace game
