#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Fields.h"

// Fields declared as unsigned 16-bit numbers (a formation's enemy variation) are written as
// whole numbers from 0 to 65535; anything else is a load error naming the field.
template <>
struct kv::FieldCodec<std::uint16_t> {
  static constexpr const char* kTypeName = "unsigned 16-bit number";
  static void read(std::uint16_t& value, const nlohmann::json& json, LoadContext& context) {
    if (!json.is_number_integer() || json.get<long long>() < 0 || json.get<long long>() > 65535) {
      context.error("expected a whole number from 0 to 65535, found " + json.dump());
      return;
    }
    value = static_cast<std::uint16_t>(json.get<long long>());
  }
};
