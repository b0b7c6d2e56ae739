#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"

namespace kv {

// A clip named in data by its resource path, "Sounds/boost-start". The clip is loaded when the
// data is read, so a path that leads nowhere is reported with the file and field that name it;
// data read while no audio system runs keeps the path for the source to load when it wakes.
struct AudioClipPath {
  // Interned, so that copying a source (every missile carries one) costs no allocation.
  Name path;
  std::shared_ptr<AudioClip> clip;
};

template <>
struct FieldCodec<AudioClipPath> {
  static constexpr const char* kTypeName = "sound path";
  static void read(AudioClipPath& value, const nlohmann::json& json, LoadContext& context);
};

}  // namespace kv
