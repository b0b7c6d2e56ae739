/*
 * Implements the static settings calls once for both kinds of store. Each call goes through
 * store(), whose two specializations pick the plain or the secure store of the current player
 * data, and hands back that store's answer.
 */
#include "engine/storage/SettingsAccess.h"

#include "engine/storage/PlayerData.h"

namespace kv {

// store() has no general body, so another kind of store needs its own specialization here, placed
// ahead of the instantiations below.
template <>
SettingsStore& SettingsAccess<SettingsStore>::store() {
  return PlayerData::current().settings();
}
template <>
SecureSettingsStore& SettingsAccess<SecureSettingsStore>::store() {
  return PlayerData::current().secureSettings();
}

template <class Store>
int SettingsAccess<Store>::getInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}
template <class Store>
float SettingsAccess<Store>::getFloat(std::string_view key, float defaultValue) {
  return store().getFloat(key, defaultValue);
}
template <class Store>
std::string SettingsAccess<Store>::getString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}

template <class Store>
bool SettingsAccess<Store>::setInt(std::string_view key, int value) {
  return store().setInt(key, value);
}
template <class Store>
bool SettingsAccess<Store>::setFloat(std::string_view key, float value) {
  return store().setFloat(key, value);
}
template <class Store>
bool SettingsAccess<Store>::setString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}

template <class Store>
bool SettingsAccess<Store>::hasKey(std::string_view key) {
  return store().hasKey(key);
}
template <class Store>
bool SettingsAccess<Store>::deleteKey(std::string_view key) {
  return store().deleteKey(key);
}

// The member bodies are visible in this source only, so both uses are instantiated here for other
// sources to link against; this has to come after the bodies.
template class SettingsAccess<SettingsStore>;
template class SettingsAccess<SecureSettingsStore>;

}  // namespace kv
