#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace kv {
namespace {

// value() maps the top 24 bits of one raw draw onto [0, 1]: the lowest and the highest raw
// draws give exactly 0 and exactly 1.
TEST(Random, UnitValueReachesBothEndsExactly) {
  struct Case {
    std::uint64_t bits;
    float expected;
  };
  const Case cases[] = {
      {0, 0.0f},
      {0x000000ffffffffffULL, 0.0f},  // only bits below the top 24
      {1ULL << 40, 1.0f / 16777215.0f},
      {0x8000000000000000ULL, 8388608.0f / 16777215.0f},
      {0xffffff0000000000ULL, 1.0f},
      {~0ULL, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(Random::unitFromBits(c.bits), c.expected) << c.bits;
  EXPECT_LT(Random::unitFromBits(0xfffffe0000000000ULL), 1.0f);
}

// Integer ranges exclude the upper end: the largest raw value of a span lands on max - 1.
TEST(Random, IntegerRangesExcludeTheUpperEnd) {
  struct Case {
    int min, max;
    std::uint64_t bits;
    int expected;
  };
  const Case cases[] = {
      {0, 3, 0, 0},
      {0, 3, 2, 2},
      {0, 3, 3, 0},
      {-5, 5, 9, 4},
      {-5, 5, 10, -5},
      {7, 8, ~0ULL, 7},
      {4, 4, 123, 4},  // an empty range gives min
      {9, 2, 123, 9},
      {INT_MIN, INT_MAX, 0, INT_MIN},
      {INT_MIN, INT_MAX, 0xfffffffeULL, INT_MAX - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Random::rangeFromBits(c.min, c.max, c.bits), c.expected)
        << c.min << ".." << c.max << " bits " << c.bits;
  }
}

// Float ranges include both ends exactly, whatever rounding the span brings.
TEST(Random, FloatRangesIncludeBothEndsExactly) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.0f, 1.0f},   {-3.7f, 2.9f}, {0.1f, 0.3f},   {-1.0f, 1.0f},
                        {1e-3f, 7.77f}, {5.0f, 5.0f},  {10.0f, -10.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random::rangeFromUnit(c.min, c.max, 0.0f), c.min) << c.min << ".." << c.max;
    EXPECT_EQ(Random::rangeFromUnit(c.min, c.max, 1.0f), c.max) << c.min << ".." << c.max;
    const float middle = Random::rangeFromUnit(c.min, c.max, 0.5f);
    EXPECT_NEAR(middle, (c.min + c.max) * 0.5f, 1e-5f);
  }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [](std::uint64_t seed) {
    Random::seed(seed);
    std::vector<double> values;
    for (int i = 0; i < 16; ++i) {
      values.push_back(Random::value());
      values.push_back(Random::range(-100, 100));
      values.push_back(Random::range(-2.0f, 2.0f));
      values.push_back(Random::insideUnitSphere().x);
    }
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(Random, DrawsStayInTheirRanges) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const float unit = Random::value();
    ASSERT_TRUE(unit >= 0.0f && unit <= 1.0f);
    const int die = Random::range(1, 7);
    ASSERT_TRUE(die >= 1 && die < 7);
    seen.insert(die);
    const float f = Random::range(-0.5f, 0.25f);
    ASSERT_TRUE(f >= -0.5f && f <= 0.25f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace kv
