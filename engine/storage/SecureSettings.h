#pragma once

#include <string>
#include <string_view>

namespace kv {

// The secure settings store of the current player data (records, missions, prize flags), for
// code that does not hold the PlayerData; one must be open (the engine's). Values are sealed on
// disk; one that does not open reads as the default, and a write returns false when it could
// not be saved (logged).
class SecureSettings {
 public:
  static int getInt(std::string_view key, int defaultValue = 0);
  static float getFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string getString(std::string_view key, std::string_view defaultValue = {});
  static bool getBool(std::string_view key, bool defaultValue = false);

  static bool setInt(std::string_view key, int value);
  static bool setFloat(std::string_view key, float value);
  static bool setString(std::string_view key, std::string_view value);
  static bool setBool(std::string_view key, bool value);

  static bool hasKey(std::string_view key);
  static bool deleteKey(std::string_view key);
};

}  // namespace kv
