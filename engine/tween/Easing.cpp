/*
 * Computes easing curves and converts between curves and their names. ease() pins both ends, then
 * picks a curve; most are an ease-in formula used directly or turned into its out and in-out forms
 * by outOf() and inOutOf(). Bounce goes the other way round, with the ease-out as the base
 * formula. The name lookups both search one table, and there is no changing state.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: inBack() dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// Larger because inOutOf() halves the curve: inBackInOut() dips to about -0.2, which ends up as
// -0.1 again.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own lowest point. They meet at 1, for
// example at t = 1 / d, where n / (d * d) = 1. For t = 0.5 the second piece applies: t becomes
// about -0.0455 and the result about 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Ease-out and ease-in-out curves built from an ease-in curve.
template <class In>
float outOf(In in, float t) {
  // Flips the curve in both time and value: for the square at t = 0.25 this is 1 - 0.75 * 0.75 =
  // 0.4375.
  return 1.0f - in(1.0f - t);
}
template <class In>
float inOutOf(In in, float t) {
  // Each half runs the ease-in at double speed and half height, the second one flipped. The square
  // gives 0.125 at t = 0.25 and 0.875 at t = 0.75; the halves meet at 0.5 because in(1) is 1.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float inPower(float t, int power) {
  float result = 1.0f;
  for (int i = 0; i < power; ++i) result *= t;
  return result;
}

float inSine(float t) {
  return 1.0f - std::cos(t * kPi * 0.5f);
}
float inExpo(float t) {
  // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to 0.
  return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
// Needs t within [0, 1]; beyond 1 the root would be of a negative number.
float inCirc(float t) {
  return 1.0f - std::sqrt(1.0f - t * t);
}
float inBack(float t) {
  return t * t * ((kBack + 1.0f) * t - kBack);
}
float inBackInOut(float t) {
  return t * t * ((kBackInOut + 1.0f) * t - kBackInOut);
}
float inElastic(float t) {
  // The formula misses 0 slightly at t = 0 (about -0.0005), so the ends are returned exactly.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float inElasticInOut(float t) {
  // The in-out elastic uses a wider period so that each half rings the same way; its phase
  // puts the crest at t = 1, where the two halves meet at 0.5 (10.5 left a jump there).
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  // At t = 1 the angle is -1.125 of a 4.5 period, a quarter turn back, so the sine is -1 and the
  // result 1.
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 11.125f) * (2.0f * kPi / 4.5f));
}
float inBounce(float t) {
  return 1.0f - outBounce(1.0f - t);
}

struct NamedEase {
  Ease curve;
  std::string_view name;
};

// A new curve needs a row here and a larger array size. Without its row easeName() answers
// "linear"; a size larger than the row count leaves blank rows that match an empty name as Linear.
constexpr std::array<NamedEase, 31> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},
    {Ease::OutQuad, "easeOutQuad"},
    {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},
    {Ease::OutCubic, "easeOutCubic"},
    {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},
    {Ease::OutQuart, "easeOutQuart"},
    {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InQuint, "easeInQuint"},
    {Ease::OutQuint, "easeOutQuint"},
    {Ease::InOutQuint, "easeInOutQuint"},
    {Ease::InSine, "easeInSine"},
    {Ease::OutSine, "easeOutSine"},
    {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"},
    {Ease::OutExpo, "easeOutExpo"},
    {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},
    {Ease::OutCirc, "easeOutCirc"},
    {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},
    {Ease::OutBack, "easeOutBack"},
    {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"},
    {Ease::OutElastic, "easeOutElastic"},
    {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"},
    {Ease::OutBounce, "easeOutBounce"},
    {Ease::InOutBounce, "easeInOutBounce"},
}};

}  // namespace

float ease(Ease curve, float t) {
  // Gives exact ends whatever the rounding in the formulas, and keeps t in the range they need.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  auto quad = [](float x) { return inPower(x, 2); };
  auto cubic = [](float x) { return inPower(x, 3); };
  auto quart = [](float x) { return inPower(x, 4); };
  auto quint = [](float x) { return inPower(x, 5); };
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return quad(t);
    case Ease::OutQuad:
      return outOf(quad, t);
    case Ease::InOutQuad:
      return inOutOf(quad, t);
    case Ease::InCubic:
      return cubic(t);
    case Ease::OutCubic:
      return outOf(cubic, t);
    case Ease::InOutCubic:
      return inOutOf(cubic, t);
    case Ease::InQuart:
      return quart(t);
    case Ease::OutQuart:
      return outOf(quart, t);
    case Ease::InOutQuart:
      return inOutOf(quart, t);
    case Ease::InQuint:
      return quint(t);
    case Ease::OutQuint:
      return outOf(quint, t);
    case Ease::InOutQuint:
      return inOutOf(quint, t);
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      return outOf(inSine, t);
    case Ease::InOutSine:
      return inOutOf(inSine, t);
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return outOf(inExpo, t);
    case Ease::InOutExpo:
      return inOutOf(inExpo, t);
    case Ease::InCirc:
      return inCirc(t);
    case Ease::OutCirc:
      return outOf(inCirc, t);
    case Ease::InOutCirc:
      return inOutOf(inCirc, t);
    case Ease::InBack:
      return inBack(t);
    case Ease::OutBack:
      return outOf(inBack, t);
    case Ease::InOutBack:
      return inOutOf(inBackInOut, t);
    case Ease::InElastic:
      return inElastic(t);
    case Ease::OutElastic:
      return outOf(inElastic, t);
    case Ease::InOutElastic:
      return inOutOf(inElasticInOut, t);
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return inOutOf(inBounce, t);
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

// The match is exact, including case; an unknown name gives nothing, so the caller chooses the
// fallback.
std::optional<Ease> easeFromName(std::string_view name) {
  for (const NamedEase& entry : kNames) {
    if (entry.name == name) return entry.curve;
  }
  return std::nullopt;
}

std::string_view easeName(Ease curve) {
  for (const NamedEase& entry : kNames) {
    if (entry.curve == curve) return entry.name;
  }
  return "linear";
}

}  // namespace kv
