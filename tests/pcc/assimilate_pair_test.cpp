// The pair merge: its values for sets whose projections are known, the
// channel structure, aliasing of out with the inputs, and the head.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

using PCCAssimilate::AssimilatePair;
using namespace pcc_test;  // the set helpers and the term names

pcc_coeff_data Merged(const pcc_coeff_data& left, const pcc_coeff_data& right) {
  pcc_coeff_data out = ZeroSet();
  EXPECT_EQ(AssimilatePair(left, right, out), 0);
  return out;
}

// A value for the term that plays role `term[c]` in channel c: the tables
// below name terms by their relation to the channel's own variable x(c+1).
struct ChannelValue {
  int term[kPccChannels];
  double value;
};

// The cross terms: the two that contain x(c+1), then the third.
constexpr int kOwnCross1[kPccChannels] = {kX1X2, kX1X2, kX2X3};
constexpr int kOwnCross2[kPccChannels] = {kX1X3, kX2X3, kX1X3};
constexpr int kOtherCross[kPccChannels] = {kX2X3, kX1X3, kX1X2};

void ExpectChannels(const pcc_coeff_data& out, const ChannelValue* values, int count,
                    double tolerance) {
  for (int c = 0; c < kPccChannels; ++c) {
    for (int v = 0; v < count; ++v) {
      const int k = values[v].term[c];
      EXPECT_NEAR(out.coeff[c][k], values[v].value, tolerance) << Where(c, k);
    }
  }
}

TEST(assimilate_pair_test, identity_with_identity_shows_the_rounded_factors) {
  pcc_coeff_data out = Merged(IdentitySet(), IdentitySet());
  // Deviations from the identity.
  for (int c = 0; c < kPccChannels; ++c) out.coeff[c][kX1 + c] -= 1;
  const ChannelValue deviations[] = {
      {{kOne, kOne, kOne}, -4.3749e-7},
      {{kX1, kX2, kX3}, 8.7499e-7},
      {{kX2, kX1, kX1}, 7.3923e-7},
      {{kX3, kX3, kX2}, 7.3923e-7},
      {{kX1Squared, kX1Squared, kX1Squared}, 3.0000e-7},
      {{kX2Squared, kX2Squared, kX2Squared}, 3.0000e-7},
      {{kX3Squared, kX3Squared, kX3Squared}, 3.0000e-7},
      {{kOwnCross1[0], kOwnCross1[1], kOwnCross1[2]}, -2.0785e-6},
      {{kOwnCross2[0], kOwnCross2[1], kOwnCross2[2]}, -2.0785e-6},
      {{kOtherCross[0], kOtherCross[1], kOtherCross[2]}, -1.8706e-6},
      {{kX1X2X3, kX1X2X3, kX1X2X3}, 3.7412e-6},
  };
  ExpectChannels(out, deviations, 11, 1e-10);
}

// Q's channel c is x(c+1)², so Q after Q is x(c+1)⁴, whose exact projection is
// 3/35 − (32/35)·x(c+1) + (12/7)·x(c+1)²; the rounded factors move it slightly.
TEST(assimilate_pair_test, squares_after_squares_project_the_fourth_powers) {
  const pcc_coeff_data out = Merged(SquaresSet(), SquaresSet());
  const ChannelValue values[] = {
      {{kOne, kOne, kOne}, 0.0857138757},
      {{kX1, kX2, kX3}, -0.9142848598},
      {{kX1Squared, kX2Squared, kX3Squared}, 1.7142857998},
      {{kX2, kX1, kX1}, 0.0000007114},
      {{kX3, kX3, kX2}, 0.0000007114},
      {{kX2Squared, kX1Squared, kX1Squared}, 0.0000001200},
      {{kX3Squared, kX3Squared, kX2Squared}, 0.0000001200},
      {{kOwnCross1[0], kOwnCross1[1], kOwnCross1[2]}, -0.0000016628},
      {{kOwnCross2[0], kOwnCross2[1], kOwnCross2[2]}, -0.0000016628},
      {{kOtherCross[0], kOtherCross[1], kOtherCross[2]}, -0.0000014965},
      {{kX1X2X3, kX1X2X3, kX1X2X3}, 0.0000029930},
  };
  ExpectChannels(out, values, 11, 1e-9);
}

TEST(assimilate_pair_test, zero_right_gives_zero_coefficients) {
  const pcc_coeff_data out = Merged(RandomSet(1), ZeroSet());
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) EXPECT_EQ(out.coeff[c][k], 0.0) << Where(c, k);
  }
}

TEST(assimilate_pair_test, each_channel_depends_on_its_own_channel_of_right_only) {
  const pcc_coeff_data left = RandomSet(2);
  const pcc_coeff_data right = RandomSet(3);
  const pcc_coeff_data before = Merged(left, right);
  for (int changed = 0; changed < kPccChannels; ++changed) {
    pcc_coeff_data other = right;
    other.coeff[changed][kX1X2X3] += 0.5;
    const pcc_coeff_data after = Merged(left, other);
    for (int c = 0; c < kPccChannels; ++c) {
      EXPECT_EQ(SameChannelBits(before, after, c), c != changed) << changed << " " << c;
    }
  }
}

enum class Alias { kLeft, kRight, kBoth };

TEST(assimilate_pair_test, out_may_be_either_input_or_both) {
  const pcc_coeff_data left = WithHead(RandomSet(4), 0x1122334455667788ULL);
  const pcc_coeff_data right = WithHead(RandomSet(5), 0x99aabbccddeeff00ULL);
  for (Alias alias : {Alias::kLeft, Alias::kRight, Alias::kBoth}) {
    SCOPED_TRACE(static_cast<int>(alias));
    // out is a copy of the input it stands for, passed in that input's place.
    pcc_coeff_data shared = alias == Alias::kRight ? right : left;
    const pcc_coeff_data& first = alias == Alias::kRight ? left : shared;
    const pcc_coeff_data& second = alias == Alias::kLeft ? right : shared;
    const pcc_coeff_data expected =
        alias == Alias::kBoth ? Merged(left, left) : Merged(left, right);
    EXPECT_EQ(AssimilatePair(first, second, shared), 0);
    EXPECT_TRUE(SameCoefficientBits(shared, expected));
    EXPECT_EQ(HeadOf(shared), HeadOf(alias == Alias::kRight ? right : left));
  }
}

TEST(assimilate_pair_test, the_head_of_out_keeps_its_bytes) {
  const std::uint64_t heads[] = {0, 0xffffffffffffffffULL, 0x7ff8000000000001ULL,
                                 0x0123456789abcdefULL};
  for (std::uint64_t head : heads) {
    pcc_coeff_data out = WithHead(RandomSet(6), head);
    AssimilatePair(RandomSet(7), RandomSet(8), out);
    EXPECT_EQ(HeadOf(out), head);
  }
}

// With an exact factor a merge with the identity would return the other set
// unchanged; the rounded one moves each coefficient by up to 3.334e-5 of the
// channel's largest magnitude, the same in either order.
TEST(assimilate_pair_test, merging_with_the_identity_is_nearly_symmetric_and_nearly_exact) {
  for (std::uint32_t seed = 10; seed < 20; ++seed) {
    const pcc_coeff_data x = RandomSet(seed);
    const pcc_coeff_data after_identity = Merged(IdentitySet(), x);
    const pcc_coeff_data before_identity = Merged(x, IdentitySet());
    EXPECT_FALSE(SameCoefficientBits(after_identity, x));
    for (int c = 0; c < kPccChannels; ++c) {
      for (int k = 0; k < kPccTerms; ++k) {
        EXPECT_NEAR(after_identity.coeff[c][k], before_identity.coeff[c][k], 1e-9) << Where(c, k);
        EXPECT_NEAR(after_identity.coeff[c][k], x.coeff[c][k], 3.334e-5) << Where(c, k);
      }
    }
  }
}

// The bound is met by a channel holding −1 on the constant and +1 on the ten
// other terms, in its x1·x2·x3 coefficient.
TEST(assimilate_pair_test, the_extreme_channel_of_the_identity_merge) {
  pcc_coeff_data x = IdentitySet();
  for (int k = 0; k < kPccTerms; ++k) x.coeff[1][k] = k == kOne ? -1 : 1;
  struct Expected {
    int first;
    int last;
    double value;
  };
  const Expected expected[] = {{kOne, kOne, -1.0000045},
                               {kX1, kX3, 1.0000083},
                               {kX1Squared, kX3Squared, 1.0000014},
                               {kX1X2, kX1X3, 0.9999820},
                               {kX1X2X3, kX1X2X3, 1.0000333}};
  for (const pcc_coeff_data& out : {Merged(IdentitySet(), x), Merged(x, IdentitySet())}) {
    for (const Expected& e : expected) {
      for (int k = e.first; k <= e.last; ++k) EXPECT_NEAR(out.coeff[1][k], e.value, 1e-7) << k;
    }
    EXPECT_NEAR(out.coeff[1][kX1X2X3] - x.coeff[1][kX1X2X3], 3.334e-5, 0.001e-5);
  }
}

// The merge's bits on every target: the ARM build, the sanitizer builds and
// both x86-64 clones must all give them. FillRHS's own evaluation order
// decides part of them, so a deliberate change there means new values.
TEST(assimilate_pair_test, the_bits_are_the_same_on_every_target) {
  const pcc_coeff_data out = Merged(MixedSignLeft(), MixedSignRight());
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      EXPECT_EQ(BitsOf(out.coeff[c][k]), kMixedSignMergeBits[c][k])
          << Where(c, k) << " " << out.coeff[c][k];
    }
  }
}

}  // namespace
