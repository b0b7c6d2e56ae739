#pragma once

#include <string>
#include <string_view>

namespace game {

// The item id of the good equipped in `category`, which names its template; empty text, with
// the reason logged, when the inventory cannot say.
std::string equippedItemId(std::string_view category);

}  // namespace game
