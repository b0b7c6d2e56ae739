// Reading field values from JSON for the value types the runtime knows.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace kv {

using Json = nlohmann::json;

std::string detail::describeJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // Named apart from other numbers so that 1.5 given for a whole number gets a message that
    // explains itself.
    case Json::value_t::number_float:
      return "a number with a fraction";
    default:
      return "a number";
  }
}

namespace {

// Returns void, so the void readers below can report and leave in one return statement.
void mismatch(LoadContext& context, const char* expected, const Json& json) {
  context.error(std::string("expected ") + expected + ", found " + detail::describeJson(json));
}

// A JSON number can be larger than the field that receives it; converting one that does not
// fit would wrap (integers) or is undefined (floats), so it is a problem instead.
bool fitsInt(const Json& json) {
  // Unsigned values come first because is_number_integer is true for them too, and one above the
  // signed 64-bit range would not survive being read as int64_t. 3000000000 is turned down here.
  if (json.is_number_unsigned()) {
    return json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
  }
  return json.is_number_integer() && json.get<std::int64_t>() >= INT_MIN &&
         json.get<std::int64_t>() <= INT_MAX;
}

// Compares as double, before any narrowing: 1e39 is a valid JSON number but lies beyond the
// largest float, about 3.4e38.
bool fitsFloat(const Json& json) {
  return json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<float>::max();
}

// Reads a list of `minimum` to N numbers into the first elements of `value`. On any problem
// `value` stays untouched; elements past the end of a shorter list keep what they held.
template <int N, class V>
void readNumbers(V& value, const Json& json, LoadContext& context, const char* expected,
                 int minimum = N) {
  if (!json.is_array() || static_cast<int>(json.size()) < minimum ||
      static_cast<int>(json.size()) > N) {
    mismatch(context, expected, json);
    return;
  }
  // Every element is checked before any is kept, and a bad one is named by its index.
  bool sound = true;
  // Goes on past a bad element, so one read names them all.
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (fitsFloat(json[i])) continue;
    context.pushIndex(i);
    if (json[i].is_number()) {
      context.error("expected a number a float can hold, found " + json[i].dump());
    } else {
      mismatch(context, "a number", json[i]);
    }
    context.popPath();
    sound = false;
  }
  if (!sound) return;
  for (std::size_t i = 0; i < json.size(); ++i) value[static_cast<int>(i)] = json[i].get<float>();
}

// Returns -1 for a character that is not a hex digit; callers have to check before combining
// digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Like the other simple readers below, leaves the value as it was after reporting a mismatch. The
// numbers 0 and 1 are not taken as booleans.
void FieldCodec<bool>::read(bool& value, const Json& json, LoadContext& context) {
  if (!json.is_boolean()) return mismatch(context, "a boolean", json);
  value = json.get<bool>();
}

void FieldCodec<int>::read(int& value, const Json& json, LoadContext& context) {
  // Goes by how the number is stored, not by its value: 2.0 is parsed as floating point and is
  // turned down.
  if (!json.is_number_integer()) return mismatch(context, "a whole number", json);
  if (!fitsInt(json)) {
    return context.error("expected a whole number from " + std::to_string(INT_MIN) + " to " +
                         std::to_string(INT_MAX) + ", found " + json.dump());
  }
  value = json.get<int>();
}

void FieldCodec<float>::read(float& value, const Json& json, LoadContext& context) {
  if (!json.is_number()) return mismatch(context, "a number", json);
  // Checked apart from the type so that the message can show the number that is too large.
  if (!fitsFloat(json)) {
    return context.error("expected a number a float can hold, found " + json.dump());
  }
  value = json.get<float>();
}

void FieldCodec<double>::read(double& value, const Json& json, LoadContext& context) {
  if (!json.is_number()) return mismatch(context, "a number", json);
  value = json.get<double>();
}

void FieldCodec<std::string>::read(std::string& value, const Json& json, LoadContext& context) {
  if (!json.is_string()) return mismatch(context, "a string", json);
  value = json.get<std::string>();
}

void FieldCodec<Name>::read(Name& value, const Json& json, LoadContext& context) {
  if (!json.is_string()) return mismatch(context, "a string", json);
  value = Name(json.get<std::string>());
}

void FieldCodec<Vec2>::read(Vec2& value, const Json& json, LoadContext& context) {
  readNumbers<2>(value, json, context, "a list of 2 numbers");
}

void FieldCodec<Vec3>::read(Vec3& value, const Json& json, LoadContext& context) {
  readNumbers<3>(value, json, context, "a list of 3 numbers");
}

void FieldCodec<Vec4>::read(Vec4& value, const Json& json, LoadContext& context) {
  // Colours: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      // Alpha starts opaque, so the six-digit form needs no case of its own.
      Vec4 parsed{0.0f, 0.0f, 0.0f, 1.0f};
      // Each step takes one pair of digits, and i / 2 turns positions 1, 3, 5, 7 into components 0
      // to 3. "#ff8000" gives 1, 128 / 255 (about 0.502), 0 and alpha 1. The accepted lengths are
      // odd, so i + 1 stays inside the text.
      for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        // Leaves before `value` is assigned, so a half-read colour is not kept.
        if (high < 0 || low < 0) return mismatch(context, "a colour", json);
        parsed[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
      }
      value = parsed;
      return;
    }
    return mismatch(context, "a colour", json);
  }
  Vec4 parsed = value;
  // readNumbers does not write a fourth element for a list of three, so without this the alpha
  // would be whatever the field held before.
  if (json.is_array() && json.size() == 3) parsed.a = 1.0f;
  readNumbers<4>(parsed, json, context, "a colour", 3);
  value = parsed;
}

void FieldCodec<Quat>::read(Quat& value, const Json& json, LoadContext& context) {
  Vec3 euler{0.0f};
  if (!json.is_array() || json.size() != 3) {
    return mismatch(context, "Euler angles [x, y, z] in degrees", json);
  }
  readNumbers<3>(euler, json, context, "Euler angles [x, y, z] in degrees");
  value = eulerToQuat(euler);
}

// Builds the mask from layer numbers, one bit each: [0, 3] sets bits 1 and 8, which makes 9.
// Repeating a layer changes nothing, and an empty list gives an empty mask.
void FieldCodec<LayerMask>::read(LayerMask& value, const Json& json, LoadContext& context) {
  if (!json.is_array()) return mismatch(context, "a list of layer numbers", json);
  LayerMask mask{0};
  bool sound = true;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& layer = json[i];
    // fitsInt comes first, so the int conversions after it cannot wrap. The limit of 31 keeps the
    // shift inside 32 bits, and the unsigned 1u allows bit 31.
    if (fitsInt(layer) && layer.get<int>() >= 0 && layer.get<int>() <= 31) {
      mask.bits |= 1u << layer.get<int>();
      continue;
    }
    context.pushIndex(i);
    if (layer.is_number_integer()) {
      context.error("expected a layer number from 0 to 31, found " + layer.dump());
    } else {
      mismatch(context, "a layer number", layer);
    }
    context.popPath();
    sound = false;
  }
  // One bad entry drops the whole list, so a partly read mask does not replace the old one.
  if (sound) value = mask;
}

void FieldCodec<TemplateRef>::read(TemplateRef& value, const Json& json, LoadContext& context) {
  if (json.is_null()) {
    value = {};
    return;
  }
  if (!json.is_string()) return mismatch(context, "a template path", json);
  // The path is stored before loading, so it stays set when the load fails; the object is assigned
  // only after a successful one.
  value.path = json.get<std::string>();
  SceneObject* loaded = context.loadTemplate(value.path);
  if (!loaded) {
    context.error("template \"" + value.path + "\" could not be loaded");
    return;
  }
  value.object = Ref<SceneObject>(loaded);
}

// Checks the field's range, then passes on to the reader for its type. A number out of range is
// reported and not clamped: 2 for a field from 0 to 1 leaves the field as it was. Values that are
// not numbers skip the check, so that the reader reports the wrong type.
void FieldDesc::load(void* field, const Json& json, LoadContext& context) const {
  if (number && json.is_number()) {
    const double given = json.get<double>();
    if (given < minimum || given > maximum) {
      char bounds[96];
      // Without an upper limit the range form would print "inf" as its end, so only the minimum is
      // named.
      if (maximum == std::numeric_limits<double>::infinity()) {
        std::snprintf(bounds, sizeof bounds, "of at least %g", minimum);
      } else {
        std::snprintf(bounds, sizeof bounds, "from %g to %g", minimum, maximum);
      }
      context.error(std::string("expected a number ") + bounds + ", found " + json.dump());
      return;
    }
  }
  read(field, json, context);
}

namespace detail {

// Does not look the object up itself: the path goes to the context together with `resolve`, and
// the context decides what becomes of it. DataFileContext, for one, reports it as a problem. Null
// clears the reference.
void readReference(RefBase& value, const Json& json, LoadContext& context,
                   Entity* (*resolve)(SceneObject&), std::string_view expected) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  if (!json.is_string()) return mismatch(context, "a path to an object of this file", json);
  context.deferReference(value, json.get<std::string>(), resolve, expected);
}

// Sets `size` only on success, so callers must look at the result before using it.
bool readArray(const Json& json, LoadContext& context, std::size_t& size) {
  if (!json.is_array()) {
    mismatch(context, "a list", json);
    return false;
  }
  size = json.size();
  return true;
}

// Does no check of its own: the value must be a list and the index below the size readArray gave.
const Json& arrayElement(const Json& json, std::size_t index) {
  return json[index];
}

// Accepts a value by name or by number. The position in `names` is the number, so the list must
// follow the enum's order from 0 without gaps: with three names, the last one and the number 2
// both give 2, while 3 is a mismatch.
void readEnum(int& value, const Json& json, LoadContext& context, const std::string_view* names,
              std::size_t count) {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    for (std::size_t i = 0; i < count; ++i) {
      if (names[i] == text) {
        value = static_cast<int>(i);
        return;
      }
    }
    std::string known;
    // Lists the accepted names in the message, separated by commas.
    for (std::size_t i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
    context.error("unknown value \"" + text + "\" (one of: " + known + ")");
    return;
  }
  // The sign is checked before the cast to size_t, which would turn a negative number into a huge
  // one.
  if (fitsInt(json) && json.get<int>() >= 0 && static_cast<std::size_t>(json.get<int>()) < count) {
    value = json.get<int>();
    return;
  }
  mismatch(context, "the name of a value", json);
}

}  // namespace detail
}  // namespace kv
