#pragma once

#include <string_view>

#include "engine/storage/SettingsAccess.h"

namespace kv {

class SecureSettingsStore;

// The secure settings store of the current player data: records, missions, prize flags. Values
// are sealed on disk; one that does not open reads as the default.
class SecureSettings : public SettingsAccess<SecureSettingsStore> {
 public:
  static bool getBool(std::string_view key, bool defaultValue = false);
  static bool setBool(std::string_view key, bool value);
};

}  // namespace kv
