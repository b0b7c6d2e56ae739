/*
 * Turns the JSON of one animator state into an AnimatorState. The codec resets the target, then
 * lets readDataObject send each key to its entry in a member table, and each entry hands on to the
 * codec for its type and adds the state's own checks. Tracks pass through readTrack, which also
 * checks the order of their keys. The length is settled last, because without a given one it comes
 * from the tracks already read.
 */
#include "engine/anim/AnimatorState.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/anim/DataObjectReader.h"

namespace kv {
namespace {

template <class V>
using Track = std::vector<Keyframe<V>>;

// A track's keys must rise in time: sampling looks for the first key past the time.
template <class V>
void readTrack(Track<V>& track, const nlohmann::json& json, LoadContext& context) {
  // Reads the whole list first; the loop then compares neighbours. Equal times count as a problem
  // too: times 0, 1, 1 give one error, at index 2. The keys stay in the track either way.
  FieldCodec<Track<V>>::read(track, json, context);
  for (std::size_t i = 1; i < track.size(); ++i) {
    if (track[i].time <= track[i - 1].time) {
      context.pushIndex(i);
      context.error("keyframe times must rise from one key to the next");
      context.popPath();
    }
  }
}

// Relies on rising key times, so the last key is also the latest; a track without keys counts as 0
// seconds.
template <class V>
float lastTime(const Track<V>& track) {
  return track.empty() ? 0.0f : track.back().time;
}

}  // namespace

void FieldCodec<AnimatorState>::read(AnimatorState& value, const nlohmann::json& json,
                                     LoadContext& context) {
  using S = AnimatorState;
  using Json = nlohmann::json;
  // Lambdas without captures convert to the plain function pointers DataMember holds, which lets
  // the table be constexpr.
  static constexpr std::array<DataMember<S>, 8> kMembers{{
      {"name", true,
       [](S& s, const Json& item, LoadContext& ctx) {
         FieldCodec<Name>::read(s.name, item, ctx);
         if (s.name.empty()) ctx.error("a state needs a name");
       }},
      {"loop", false,
       [](S& s, const Json& item, LoadContext& ctx) { FieldCodec<bool>::read(s.loop, item, ctx); }},
      {"length", false,
       [](S& s, const Json& item, LoadContext& ctx) {
         FieldCodec<float>::read(s.length, item, ctx);
         if (s.length < 0.0f) ctx.error("a state's length is 0 or more seconds");
       }},
      {"position", false,
       [](S& s, const Json& item, LoadContext& ctx) { readTrack(s.position, item, ctx); }},
      {"rotation", false,
       [](S& s, const Json& item, LoadContext& ctx) { readTrack(s.rotation, item, ctx); }},
      {"scale", false,
       [](S& s, const Json& item, LoadContext& ctx) { readTrack(s.scale, item, ctx); }},
      {"color", false,
       [](S& s, const Json& item, LoadContext& ctx) { readTrack(s.color, item, ctx); }},
      {"colorIndex", false,
       [](S& s, const Json& item, LoadContext& ctx) {
         FieldCodec<int>::read(s.colorIndex, item, ctx);
         if (s.colorIndex < 0) ctx.error("a material index is 0 or more");
       }},
  }};
  // Clears tracks and settings left from an earlier read, since keys absent from the JSON are not
  // touched below.
  value = AnimatorState{};
  readDataObject(value, json, context, "an animator state", kMembers);
  // A given length is kept, even 0 or one shorter than the tracks. Otherwise a position track
  // ending at 1 and a colour track ending at 2.5 make the state 2.5 seconds long.
  if (!json.is_object() || !json.contains("length")) {
    value.length = std::max({lastTime(value.position), lastTime(value.rotation),
                             lastTime(value.scale), lastTime(value.color)});
  }
}

}  // namespace kv
