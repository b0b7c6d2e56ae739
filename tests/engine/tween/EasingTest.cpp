/*
 * Compares the engine's easing functions with closed forms computed separately in double. The
 * kCurves table ties each Ease value to its name and formula, and the tests loop over it to check
 * values, exact end points, clamping, continuity and name lookup. A curve left out of the table is
 * therefore not tested at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/tween/Easing.h"

namespace kv {
namespace {

// The curves' closed forms, written out on their own (in double) to check the engine's.
constexpr double kPi = std::numbers::pi;
// Sets how far the back curves overshoot. c3 is larger by exactly 1 so that c3 - c1 gives 1 at t =
// 1; c2, about 2.595, is the stronger value for the in-out form.
constexpr double c1 = 1.70158;
constexpr double c2 = c1 * 1.525;
constexpr double c3 = c1 + 1.0;
// One full sine wave per 3 units of t * 10, that is 0.3 of the progress. c5 does the same for the
// in-out form, with 4.5 units of t * 20, or 0.225.
constexpr double c4 = 2.0 * kPi / 3.0;
constexpr double c5 = 2.0 * kPi / 4.5;

// Four parabolas of equal curvature that meet at the breaks. The first reaches 1 at t = 1 / 2.75,
// since 7.5625 is 2.75 squared. For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 =
// 0.765625.
double outBounce(double t) {
  const double n = 7.5625;
  const double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

struct Curve {
  Ease ease;
  const char* name;
  // Expects progress from 0 to 1 and does not clamp it, unlike the engine's function.
  std::function<double(double)> closedForm;
};

const Curve kCurves[] = {
    {Ease::Linear, "linear", [](double t) { return t; }},
    {Ease::InQuad, "easeInQuad", [](double t) { return t * t; }},
    {Ease::OutQuad, "easeOutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, "easeInOutQuad",
     [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, "easeInCubic", [](double t) { return t * t * t; }},
    {Ease::OutCubic, "easeOutCubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, "easeInOutCubic",
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::InQuart, "easeInQuart", [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, "easeOutQuart", [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InOutQuart, "easeInOutQuart",
     [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {Ease::InQuint, "easeInQuint", [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, "easeOutQuint", [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint, "easeInOutQuint",
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::InSine, "easeInSine", [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, "easeOutSine", [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "easeInOutSine", [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InExpo, "easeInExpo", [](double t) { return std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, "easeOutExpo", [](double t) { return 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo, "easeInOutExpo",
     [](double t) {
       // Both halves give 0.5 at the middle: 2^0 / 2 on the left and (2 - 2^0) / 2 on the right.
       return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::InCirc, "easeInCirc", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, "easeOutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::InOutCirc, "easeInOutCirc",
     [](double t) {
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, "easeInBack", [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::OutBack, "easeOutBack",
     [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::InOutBack, "easeInOutBack",
     [](double t) {
       // At t = 0.5 the left half is ((c2 + 1) - c2) / 2 = 0.5, and the right half is (-(c2 + 1) +
       // c2 + 2) / 2 = 0.5, whatever c2 is.
       return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic, "easeInElastic",
     [](double t) { return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4); }},
    {Ease::OutElastic, "easeOutElastic",
     [](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1; }},
    {Ease::InOutElastic, "easeInOutElastic",
     [](double t) {
       // The shift of 11.125 makes the halves meet: at t = 0.5 the angle is -1.125 * c5 = -π/2,
       // the sine is -1, and both sides give 0.5.
       return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, "easeInBounce", [](double t) { return 1 - outBounce(1 - t); }},
    {Ease::OutBounce, "easeOutBounce", [](double t) { return outBounce(t); }},
    {Ease::InOutBounce, "easeInOutBounce",
     [](double t) {
       // Each half is a bounce squeezed to half size. For t = 0.25 this is (1 - outBounce(0.5)) /
       // 2 = (1 - 0.765625) / 2 = 0.1171875.
       return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
     }},
};

TEST(Easing, EveryCurveFollowsItsClosedForm) {
  for (const Curve& curve : kCurves) {
    // The points crowd around 0.5, where the in-out curves change formula. The ends are left out
    // because the exponential formulas miss 0 and 1 there; the next test covers them.
    for (double t : {0.05, 0.1, 0.25, 0.4, 0.49, 0.5, 0.51, 0.6, 0.75, 0.9, 0.97}) {
      EXPECT_NEAR(ease(curve.ease, static_cast<float>(t)), curve.closedForm(t), 2e-5)
          << curve.name << " at " << t;
    }
  }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
  for (const Curve& curve : kCurves) {
    // Exact equality is meant: the easeInExpo formula gives 2^-10 at 0, so the engine has to treat
    // the end points apart from the formula.
    EXPECT_EQ(ease(curve.ease, 0.0f), 0.0f) << curve.name;
    EXPECT_EQ(ease(curve.ease, 1.0f), 1.0f) << curve.name;
    EXPECT_EQ(ease(curve.ease, -0.5f), 0.0f) << curve.name;
    EXPECT_EQ(ease(curve.ease, 1.5f), 1.0f) << curve.name;
  }
}

// No curve jumps: neighbouring progress values give neighbouring eased values (the in-out
// curves join their halves at 0.5).
TEST(Easing, CurvesAreContinuous) {
  for (const Curve& curve : kCurves) {
    if (curve.ease == Ease::InExpo || curve.ease == Ease::OutExpo ||
        curve.ease == Ease::InOutExpo) {
      continue;  // the exponential curves jump by 2^-10 at their ends by definition
    }
    for (int i = 0; i < 1000; ++i) {
      const float t = static_cast<float>(i) / 1000.0f;
      // The last step reaches about 1, and clamping covers any rounding above it.
      const float step = ease(curve.ease, t + 0.001f) - ease(curve.ease, t);
      // A change of 0.05 over a step of 0.001 allows a slope of up to 50, which leaves room for
      // the steep elastic curves. ASSERT stops at the first jump instead of reporting many.
      ASSERT_LT(std::abs(step), 0.05f) << curve.name << " at " << t;
    }
  }
}

TEST(Easing, NamesRoundTrip) {
  for (const Curve& curve : kCurves) {
    EXPECT_EQ(easeName(curve.ease), curve.name);
    EXPECT_EQ(easeFromName(curve.name), curve.ease) << curve.name;
  }
  // An unknown name gives no value rather than some fallback curve, and the next line shows that
  // case matters.
  EXPECT_EQ(easeFromName("easeInOutWobble"), std::nullopt);
  EXPECT_EQ(easeFromName("EaseInQuad"), std::nullopt);
  EXPECT_EQ(easeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace kv
