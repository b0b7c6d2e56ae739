#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kv {

// A stored setting: a key holds exactly one of these types, and reading it as another type
// gives the caller's default.
using SettingValue = std::variant<int, float, std::string, bool>;

// The type tags as they are written to disk; the numbers must never change.
enum class SettingType : std::uint8_t { Int = 1, Float = 2, String = 3, Bool = 4 };

inline SettingType typeOf(const SettingValue& value) {
  constexpr SettingType kByIndex[] = {SettingType::Int, SettingType::Float, SettingType::String,
                                      SettingType::Bool};
  return kByIndex[value.index()];
}

// The stored value when it has the asked-for type, else the default.
template <class T>
T valueOr(const std::optional<SettingValue>& stored, T defaultValue) {
  if (stored) {
    if (const T* value = std::get_if<T>(&*stored)) return *value;
  }
  return defaultValue;
}

}  // namespace kv
