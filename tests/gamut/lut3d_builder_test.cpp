#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/gamut/lut3d_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using gamut_test::EntryOf;
using gamut_test::Grid;
using gamut_test::kGrid10;
using gamut_test::kGrid12;
using gamut_test::Lut;

constexpr std::uint32_t kMax = 4294967295u;
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();

using Mapped = std::array<std::uint32_t, kLut3DGridSize>;

// Every entry, red fastest, carries the grid coordinates and their mapped values.
void ExpectPowerLawLut(const lut3d_info& lut, const Grid& grid, const Mapped& mapped) {
  // The header words are checked as well because the builder sets them, unlike the blend, which
  // leaves them alone.
  EXPECT_EQ(lut.header[0], 0u);
  EXPECT_EQ(lut.header[1], 0u);
  EXPECT_EQ(lut.header[2], 1u);
  EXPECT_EQ(lut.num_entries, 4913u);
  // Counts all wrong entries but names only the first three, since one bad curve value would
  // otherwise flood the output with hundreds of failures.
  int wrong = 0;
  for (int b = 0; b < kLut3DGridSize; ++b) {
    for (int g = 0; g < kLut3DGridSize; ++g) {
      for (int r = 0; r < kLut3DGridSize; ++r) {
        const lut3d_entry& e = lut.entries[EntryOf(r, g, b)];
        // The three channels are independent: each output depends on its own coordinate, so 17
        // mapped values describe all 4913 entries.
        const bool right = e.in_r == grid[r] && e.in_g == grid[g] && e.in_b == grid[b] &&
                           e.out_r == mapped[r] && e.out_g == mapped[g] && e.out_b == mapped[b];
        if (!right && ++wrong <= 3) ADD_FAILURE() << "entry " << EntryOf(r, g, b);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct CurveCase {
  float gamma;
  unsigned short depth;
  Mapped mapped;
};

// Every grid value but the top maps to `value`; the top maps to `top`.
constexpr Mapped AllButTop(std::uint32_t value, std::uint32_t top) {
  // The braces are needed: before C++20 a constexpr function may not declare a variable without
  // initializing it.
  Mapped mapped{};
  for (int k = 0; k < kLut3DGridSize - 1; ++k) mapped[k] = value;
  mapped[kLut3DGridSize - 1] = top;
  return mapped;
}

const CurveCase kCurveCases[] = {
    // 512 gives 1591.50009, the closest to a rounding boundary.
    {2.2f,
     12,
     {0, 1161, 1592, 1914, 2181, 2414, 2622, 2813, 2989, 3153, 3308, 3454, 3593, 3727, 3854, 3977,
      4095}},
    // The exponent is 1.0 / gamma with gamma widened to double: 0.6010337776849209
    // for 1.6638f. Divided in float it would be 0.6010338068008423, and 768
    // would give 1497.49998894 instead of 1497.50006192, hence 1497.
    {1.6638f,
     12,
     {0, 774, 1174, 1498, 1780, 2036, 2271, 2492, 2700, 2898, 3088, 3270, 3445, 3615, 3780, 3940,
      4095}},
    {2.0f,
     10,
     {0, 256, 362, 443, 512, 572, 627, 677, 724, 768, 809, 849, 886, 923, 957, 991, 1023}},
    // The identity: 576 and 832 of the 10-bit grid give 575.9999999999999 and
    // 831.9999999999999 before rounding.
    {1.0f, 10, kGrid10},
    {1.0f, 12, kGrid12},
    // gamma 0 and −0 give exponents +∞ and −∞; only the top value, where x is 1, maps to M.
    {0.0f, 12, AllButTop(0, 4095)},
    {-0.0f, 12, AllButTop(kMax, 4095)},
    {-0.0f, 10, AllButTop(kMax, 1023)},
    // gamma ±∞ gives exponent ±0: everything maps to M, input 0 included.
    {kInfF, 12, AllButTop(4095, 4095)},
    {-kInfF, 10, AllButTop(1023, 1023)},
    // A NaN exponent gives NaN, hence 0, except at x = 1.
    {kNaNF, 12, AllButTop(0, 4095)},
};

TEST(lut3d_builder_test, builds_the_curve_on_the_grid) {
  for (const CurveCase& c : kCurveCases) {
    SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << ", depth " << c.depth);
    // The record is filled beforehand, so a word that the builder fails to write does not pass as
    // a zero.
    Lut lut = gamut_test::PatternLut(3);
    vorn_test::LogCapture log;
    EXPECT_EQ(GamutMerge::Lut3D(c.gamma, lut.get(), c.depth), 0);
    ExpectPowerLawLut(*lut, c.depth == 10 ? kGrid10 : kGrid12, c.mapped);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(lut3d_builder_test, named_entries_of_the_gamma_2_2_lut) {
  const Lut lut = gamut_test::PowerLawLut(2.2f, 12);
  struct Named {
    int index;
    lut3d_entry entry;
  };
  // Indexes 1, 17 and 289 are one step along red, green and blue, which fixes the order of the
  // channels: 17 entries per green step and 17 * 17 per blue step.
  const Named named[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {256, 0, 0, 1161, 0, 0}},
      {17, {0, 256, 0, 0, 1161, 0}},
      {289, {0, 0, 256, 0, 0, 1161}},
      {4912, {4095, 4095, 4095, 4095, 4095, 4095}},
  };
  for (const Named& n : named) {
    const lut3d_entry& e = lut->entries[n.index];
    EXPECT_EQ(gamut_test::InputsOf(e), gamut_test::InputsOf(n.entry)) << n.index;
    EXPECT_EQ(gamut_test::OutputsOf(e), gamut_test::OutputsOf(n.entry)) << n.index;
  }
}

// With gamma -1 the exponent is -1, so the output is 4095 * 4095 / in. Input 256 gives 65504.004,
// hence 65504, and 3840 gives 4366.9, hence 4367. Input 0 divides by zero, and the infinity
// saturates.
TEST(lut3d_builder_test, negative_gamma_saturates_zero_and_keeps_the_top) {
  const Lut lut = gamut_test::PowerLawLut(-1.0f, 12);
  EXPECT_EQ(lut->entries[0].out_r, kMax);
  EXPECT_EQ(lut->entries[1].out_r, 65504u);
  EXPECT_EQ(lut->entries[15].out_r, 4367u);
  EXPECT_EQ(lut->entries[16].out_r, 4095u);
  for (int k = 1; k < kLut3DGridSize; ++k) EXPECT_GE(lut->entries[k].out_r, 4095u) << k;
}

TEST(lut3d_builder_test, refuses_other_depths_and_a_null_record) {
  for (unsigned short depth : {0, 8, 11, 16, 65535}) {
    Lut lut = gamut_test::PatternLut(depth);
    const Lut before = gamut_test::CopyOf(*lut);
    // Refusals return -1 here, not the -22 of the blend, and come before anything is written to
    // the record.
    EXPECT_EQ(GamutMerge::Lut3D(2.2f, lut.get(), depth), -1) << depth;
    EXPECT_TRUE(gamut_test::SameBytes(*lut, *before)) << depth;
    EXPECT_EQ(GamutMerge::Lut3D(2.2f, nullptr, depth), -1) << depth;
  }
  // The capture starts after the loop, so the silence is checked for a null record with an
  // accepted depth.
  vorn_test::LogCapture log;
  EXPECT_EQ(GamutMerge::Lut3D(2.2f, nullptr, 10), -1);
  EXPECT_EQ(GamutMerge::Lut3D(2.2f, nullptr, 12), -1);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
