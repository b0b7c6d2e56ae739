#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/SettingValue.h"

namespace kv {

class SealingKey;

// Why a sealed setting did not open. None of them may be trusted as a value.
enum class SealProblem {
  Damaged,    // not a sealed value, or it fails authentication: tampered, cut short, other key
  OtherKey,   // authentic, but sealed for a different setting key (copied across keys)
  Malformed,  // authentic, but its value does not fit its own type tag
};

// Seals one setting with authenticated encryption under a fresh random nonce. The setting's key
// and the value's type are sealed inside together with the value, so a sealed value neither
// opens under another key nor reads as another type.
std::vector<std::uint8_t> sealSetting(const SealingKey& key, std::string_view settingKey,
                                      const SettingValue& value);

// Opens what sealSetting produced for the same setting key.
std::variant<SettingValue, SealProblem> openSetting(const SealingKey& key,
                                                    std::string_view settingKey,
                                                    std::span<const std::uint8_t> sealed);

}  // namespace kv
