#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SealingKey.h"
#include "engine/storage/SettingValue.h"

namespace kv {

class Database;

// The enciphered key-value store for records, missions and prize flags. It offers the typed
// get-with-default and set operations of SettingsStore, plus bool. Each value is sealed on its
// own (see SettingSeal.h) under the player's key file, kept beside the database with mode 0600.
//
// A value that does not open (tampered, cut short, sealed under another key or for another
// setting) is logged by its key name only and reads as the default: it is never trusted, and
// before a new value is saved over it, it is moved to the table "secure_settings_set_aside".
// When the key file is replaced or lost, values sealed under the old key go to that table too,
// with an error in the log, never deleted; putting the old key file back restores them at the
// next start. Without any usable key the store reads defaults and refuses writes, logging each
// refusal. The database must outlive the store.
class SecureSettingsStore {
 public:
  SecureSettingsStore(Database& database, const std::filesystem::path& keyFile);

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  bool getBool(std::string_view key, bool defaultValue = false) const;

  // False when the value could not be saved (logged).
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool setBool(std::string_view key, bool value);

  bool hasKey(std::string_view key) const;
  // The stored value, whatever its type; nothing for a missing key or one that does not open.
  std::optional<SettingValue> find(std::string_view key) const { return read(key); }
  bool deleteKey(std::string_view key);

  // Whether a key is loaded; without one values read as defaults and writes fail.
  bool available() const { return key_.has_value(); }

 private:
  void setAsideValuesOfOtherKeys(const std::filesystem::path& keyFile);
  void restoreValuesOfThisKey(const std::filesystem::path& keyFile);
  void setAsideIfUnreadable(std::string_view key);
  std::optional<SettingValue> read(std::string_view key) const;
  bool write(std::string_view key, const SettingValue& value);

  Database& database_;
  std::optional<SealingKey> key_;
};

}  // namespace kv
