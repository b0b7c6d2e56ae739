#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SettingValue.h"

namespace kv {

class Database;

// The plain key-value settings store (music, graphics, whether the guide was seen). Values live
// in the "settings" table of the player's database; every write is its own transaction. A key
// holds one type: reading it as another type, or reading a missing key, gives the default.
// Storage failures are logged with the key and the database; a failed write returns false.
// The database must outlive the store.
class SettingsStore {
 public:
  explicit SettingsStore(Database& database);

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  // The stored value, whatever its type; nothing for a missing key.
  std::optional<SettingValue> find(std::string_view key) const { return read(key); }
  bool deleteKey(std::string_view key);

 private:
  std::optional<SettingValue> read(std::string_view key) const;
  bool write(std::string_view key, const SettingValue& value);

  Database& database_;
};

}  // namespace kv
