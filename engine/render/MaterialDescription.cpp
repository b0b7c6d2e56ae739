/*
 * Fills a material from JSON in layers: the values already there, then the "base" file, then the
 * single keys. A problem in one key does not stop the others from being read, so one pass can
 * report them all.
 */
#include "engine/render/MaterialDescription.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/CountingContext.h"
#include "engine/assets/DataReading.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFieldCodecs.h"

namespace kv {

bool MaterialDescription::read(const nlohmann::json& json, LoadContext& outer,
                               render::Material& material) {
  // The result rests on what this local context counts, while `outer` belongs to the caller.
  CountingContext context(outer);
  if (!json.is_object()) {
    context.error("expected a material: a material name or {\"color\": .., ...}");
    return false;
  }
  data::reportUnknownMembers(json,
                             {"base", "color", "emission", "texture", "textureScale",
                              "textureOffset", "blend", "lit", "cull"},
                             "a material", context);
  // Has to come before the other keys, or the base would overwrite what they set.
  if (const auto base = json.find("base"); base != json.end()) {
    context.pushPath("base");
    if (!base->is_string()) {
      context.error("expected the name of a material file");
    } else if (!RenderAssets::material(base->get<std::string>(), material)) {
      context.error("material \"" + base->get<std::string>() + "\" could not be loaded");
    }
    context.popPath();
  }
  data::readMember(material.colour, json, "color", context);
  // Read through a copy that starts from the current value, so that alpha can be forced to 0
  // whatever the data gives.
  Color emission = material.emission;
  data::readMember(emission, json, "emission", context);
  material.emission = Color(Vec3(emission), 0.0f);
  if (const auto texture = json.find("texture"); texture != json.end()) {
    context.pushPath("texture");
    // An explicit null removes a texture taken from the base; leaving the key out keeps it.
    material.texture = texture->is_null() ? nullptr : RenderAssets::texture(*texture, context);
    context.popPath();
  }
  data::readMember(material.textureScale, json, "textureScale", context);
  data::readMember(material.textureOffset, json, "textureOffset", context);
  data::readMember(material.blend, json, "blend", context);
  data::readMember(material.lit, json, "lit", context);
  data::readMember(material.cullBackFaces, json, "cull", context);
  // On false, `material` may already hold the members that were read; nothing is rolled back.
  return context.problems() == 0;
}

}  // namespace kv
