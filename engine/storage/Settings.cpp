/*
 * Passes typed reads and writes of player settings on to the settings store of the current player
 * data, without holding any state here. The key, the default and the returned result go through
 * unchanged.
 */
#include "engine/storage/Settings.h"

#include "engine/storage/PlayerData.h"

namespace kv {
namespace {
// Looked up on each call, not kept in a static, so a call made after the current player data
// changes goes to the new one's store.
SettingsStore& store() {
  return PlayerData::current().settings();
}
}  // namespace

int Settings::getInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}
float Settings::getFloat(std::string_view key, float defaultValue) {
  return store().getFloat(key, defaultValue);
}
std::string Settings::getString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}

bool Settings::setInt(std::string_view key, int value) {
  return store().setInt(key, value);
}
bool Settings::setFloat(std::string_view key, float value) {
  return store().setFloat(key, value);
}
bool Settings::setString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}

bool Settings::hasKey(std::string_view key) {
  return store().hasKey(key);
}
bool Settings::deleteKey(std::string_view key) {
  return store().deleteKey(key);
}

}  // namespace kv
