/*
 * Passes the probe on to StoreInit, which does the fetching.
 */
#include "game/social/Network.h"

#include "game/store/StoreInit.h"

namespace game {

std::string Network::GetHtmlFromUri(const std::string& address) {
  return StoreInit::GetHtmlFromUri(address);
}

}  // namespace game
