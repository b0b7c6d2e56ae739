/*
 * Forwards boolean reads and writes to the secure store of whichever player data is current at the
 * call.
 */
#include "engine/storage/SecureSettings.h"

#include "engine/storage/PlayerData.h"

namespace kv {

bool SecureSettings::getBool(std::string_view key, bool defaultValue) {
  return PlayerData::current().secureSettings().getBool(key, defaultValue);
}
bool SecureSettings::setBool(std::string_view key, bool value) {
  return PlayerData::current().secureSettings().setBool(key, value);
}

}  // namespace kv
