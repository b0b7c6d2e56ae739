#include "engine/storage/SecureSettings.h"

#include "engine/storage/PlayerData.h"

namespace kv {
namespace {
SecureSettingsStore& store() {
  return PlayerData::current().secureSettings();
}
}  // namespace

int SecureSettings::getInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}
float SecureSettings::getFloat(std::string_view key, float defaultValue) {
  return store().getFloat(key, defaultValue);
}
std::string SecureSettings::getString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}
bool SecureSettings::getBool(std::string_view key, bool defaultValue) {
  return store().getBool(key, defaultValue);
}

bool SecureSettings::setInt(std::string_view key, int value) {
  return store().setInt(key, value);
}
bool SecureSettings::setFloat(std::string_view key, float value) {
  return store().setFloat(key, value);
}
bool SecureSettings::setString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}
bool SecureSettings::setBool(std::string_view key, bool value) {
  return store().setBool(key, value);
}

bool SecureSettings::hasKey(std::string_view key) {
  return store().hasKey(key);
}
bool SecureSettings::deleteKey(std::string_view key) {
  return store().deleteKey(key);
}

}  // namespace kv
