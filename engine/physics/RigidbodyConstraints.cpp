/*
 * Turns a JSON list of constraint names into one bit set. Each entry is looked up in a single
 * table, which also supplies the names quoted in error messages, and the matches are combined with
 * OR.
 */
#include "engine/physics/RigidbodyConstraints.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace kv {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// Names must match exactly, including case; `out` is left alone when nothing matches.
bool lookUp(std::string_view name, RigidbodyConstraints& out) {
  for (const auto& [known, value] : kNames) {
    if (known == name) {
      out = value;
      return true;
    }
  }
  return false;
}

std::string knownNames() {
  std::string text;
  for (const auto& entry : kNames) text += (text.empty() ? "" : ", ") + std::string(entry.first);
  return text;
}

}  // namespace

void FieldCodec<RigidbodyConstraints>::read(RigidbodyConstraints& value, const Json& json,
                                            LoadContext& context) {
  if (!json.is_array()) {
    context.error("expected a list of constraint names such as [\"FreezeRotation\"]");
    return;
  }
  // The field keeps its value unless every name is known, so one typo is not half applied.
  RigidbodyConstraints combined = RigidbodyConstraints::None;
  bool allKnown = true;
  // The loop goes on past a bad entry, so one read reports every mistake in the list. For
  // ["FreezePositionY", "FreezeRotationX"] it combines 4 and 16 into 20; repeated or overlapping
  // names change nothing.
  for (std::size_t i = 0; i < json.size(); ++i) {
    RigidbodyConstraints one = RigidbodyConstraints::None;
    if (json[i].is_string() && lookUp(json[i].get<std::string>(), one)) {
      combined |= one;
      continue;
    }
    // The index is on the path only while the error is reported, so the message points at this
    // entry; each push needs its pop.
    context.pushIndex(i);
    context.error((json[i].is_string() ? "unknown constraint \"" + json[i].get<std::string>() + "\""
                                       : std::string("expected a constraint name")) +
                  " (one of: " + knownNames() + ")");
    context.popPath();
    allKnown = false;
  }
  // An empty list passes too and sets the field to None.
  if (allKnown) value = combined;
}

}  // namespace kv
