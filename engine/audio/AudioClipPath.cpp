/*
 * Reads a sound's path from JSON and resolves it to a clip at once when an audio system runs.
 */
#include "engine/audio/AudioClipPath.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"

namespace kv {

void FieldCodec<AudioClipPath>::read(AudioClipPath& value, const nlohmann::json& json,
                                     LoadContext& context) {
  if (json.is_null()) {
    value = {};
    return;
  }
  if (!json.is_string()) {
    // The value keeps what it held before, whereas an explicit null clears both path and clip.
    context.error("expected the resource path of a sound, such as \"Sounds/coin\"");
    return;
  }
  value.path = Name(json.get<std::string>());
  value.clip = AudioSystem::hasCurrent()
                   ? AudioSystem::current().loadClip(value.path.view(), &context)
                   : nullptr;
}

}  // namespace kv
