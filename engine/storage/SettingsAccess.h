#pragma once

#include <string>
#include <string_view>

namespace kv {

// Static typed get-with-default and set operations on one settings store of the current player
// data, for code that does not hold the PlayerData; one must be open (the engine's). A key
// missing, or stored with another type, reads as the default; a write returns false when it
// could not be saved (logged). Settings and SecureSettings are its two uses.
template <class Store>
class SettingsAccess {
 public:
  static int getInt(std::string_view key, int defaultValue = 0);
  static float getFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string getString(std::string_view key, std::string_view defaultValue = {});

  static bool setInt(std::string_view key, int value);
  static bool setFloat(std::string_view key, float value);
  static bool setString(std::string_view key, std::string_view value);

  static bool hasKey(std::string_view key);
  static bool deleteKey(std::string_view key);

 private:
  static Store& store();
};

}  // namespace kv
