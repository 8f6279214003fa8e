#include "gamut/code_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using gamut::kCodeValueMax;
using gamut::RoundToCodeValue;
using gamut::TruncateToCodeValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoTo32 = 4294967296.0;

struct ConversionCase {
  double value;
  std::uint32_t rounded;
  std::uint32_t truncated;
};

const ConversionCase kConversionCases[] = {
    {0.0, 0, 0},
    {-0.0, 0, 0},
    {5e-324, 0, 0},
    {0.49999999999999994, 0, 0},  // the double just below one half
    {0.5, 1, 0},
    {1.5, 2, 1},
    {2.5, 3, 2},  // halves go away from zero, not to even
    {575.9999999999999, 576, 575},
    {1054.5, 1055, 1054},
    {9.999999999999998, 10, 9},
    {-0.4, 0, 0},
    {-0.5, 0, 0},
    {-170.0, 0, 0},
    {-1e300, 0, 0},
    {kNaN, 0, 0},
    {-kNaN, 0, 0},
    {-kInf, 0, 0},
    {kInf, kCodeValueMax, kCodeValueMax},
    {4294967294.5, 4294967295u, 4294967294u},
    {4294967295.0, kCodeValueMax, kCodeValueMax},
    {4294967295.4999995, kCodeValueMax, kCodeValueMax},
    {4294967295.5, kCodeValueMax, kCodeValueMax},  // rounds to 2^32, which saturates
    {std::nextafter(kTwoTo32, 0.0), kCodeValueMax, kCodeValueMax},
    {kTwoTo32, kCodeValueMax, kCodeValueMax},
    {6e9, kCodeValueMax, kCodeValueMax},
    {1e300, kCodeValueMax, kCodeValueMax},
};

TEST(code_value_test, round_and_truncate_saturate_every_kind_of_double) {
  for (const ConversionCase& c : kConversionCases) {
    EXPECT_EQ(RoundToCodeValue(c.value), c.rounded) << c.value;
    EXPECT_EQ(TruncateToCodeValue(c.value), c.truncated) << c.value;
  }
}

// The rule the rounding helper stands for, spelled with the library calls.
std::uint32_t RoundWithStdRound(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= 0.0) return 0;
  if (r >= kTwoTo32) return kCodeValueMax;
  return static_cast<std::uint32_t>(r);
}

TEST(code_value_test, round_agrees_with_std_round_around_every_half) {
  // Halves and their neighbours one unit in the last place away, across the
  // whole range of magnitudes the merge can produce.
  std::mt19937 next(7);
  std::uniform_int_distribution<std::uint32_t> whole(0, kCodeValueMax);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t w = i < 5000 ? static_cast<std::uint32_t>(i) : whole(next);
    const double half = static_cast<double>(w) + 0.5;
    for (double v : {std::nextafter(half, 0.0), half, std::nextafter(half, kInf),
                     static_cast<double>(w), -half}) {
      ASSERT_EQ(RoundToCodeValue(v), RoundWithStdRound(v)) << std::hexfloat << v;
    }
  }
}

}  // namespace
