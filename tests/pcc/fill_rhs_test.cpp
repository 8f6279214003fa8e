// The moments of the composite map: sets with known moments against their exact
// fractions, an independent expansion of the rule on random sets, and the
// structure of the result (rows, argument order, non-finite values, heads).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "pcc/normal_equations.h"
#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

using PCCAssimilate::FillRHS;
using PCCAssimilate::Moments;
using namespace pcc_test;  // the set helpers and the term names

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The allowance is relative to S, not to the expected moment: with mixed signs a moment can be far
// smaller than the terms that cancel to give it, while the rounding error follows the size of
// those terms. 1e-13 is about 450 times the spacing of doubles at 1.
constexpr double kTolerance = 1e-13;  // times S(c, k)

using Table = double[kPccChannels][kPccTerms];

// The rule expanded as it reads, on dense coefficient boxes: left's channels,
// the basis applied to them, right's channels of those, then each monomial
// integrated against each term. Slow, and independent of the library's form.
constexpr int kBox = 7;  // exponents 0 … 6 per variable
// Entry c[a1][a2][a3] is the coefficient of x1^a1·x2^a2·x3^a3. Seven exponents per variable are
// enough: a term of left has at most a square in one variable, and the highest basis term
// multiplies three channels, so 2 + 2 + 2 = 6 is the largest exponent that can occur.
struct Polynomial {
  double c[kBox][kBox][kBox] = {};
};

// Row k holds the powers of x1, x2 and x3 in term k, in storage order. Rows 8 and 9 are x2·x3 and
// then x1·x3, and the list of products in ReferenceMoments has to follow the same order.
constexpr int kExponents[kPccTerms][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0},
                                          {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};

// Plain convolution of the two boxes. A product whose exponent would pass 6 is dropped without
// notice, so callers must keep the degrees within the box. Here pairs of channels reach 4 and the
// triple product reaches 6, so nothing is lost.
Polynomial Product(const Polynomial& a, const Polynomial& b) {
  Polynomial p;
  for (int a1 = 0; a1 < kBox; ++a1)
    for (int a2 = 0; a2 < kBox; ++a2)
      for (int a3 = 0; a3 < kBox; ++a3) {
        // Most entries are zero, and skipping them avoids up to 343 inner steps each. A NaN is not
        // equal to 0, so it would still be multiplied through.
        if (a.c[a1][a2][a3] == 0) continue;
        for (int b1 = 0; a1 + b1 < kBox; ++b1)
          for (int b2 = 0; a2 + b2 < kBox; ++b2)
            for (int b3 = 0; a3 + b3 < kBox; ++b3)
              p.c[a1 + b1][a2 + b2][a3 + b3] += a.c[a1][a2][a3] * b.c[b1][b2][b3];
      }
  return p;
}

// Overwrites every entry of out, so callers may pass an uninitialised table. The order of the
// arguments matters: left is applied first, and right is evaluated on left's results.
void ReferenceMoments(const pcc_coeff_data& left, const pcc_coeff_data& right, Table& out) {
  Polynomial q[kPccChannels];
  for (int c = 0; c < kPccChannels; ++c) {
    for (int j = 0; j < kPccTerms; ++j) {
      q[c].c[kExponents[j][0]][kExponents[j][1]][kExponents[j][2]] += left.coeff[c][j];
    }
  }
  Polynomial one;
  one.c[0][0][0] = 1;
  // t[j] is basis term j with x1, x2 and x3 replaced by left's channels, so composite channel c is
  // the sum over j of right.coeff[c][j]·t[j].
  const Polynomial t[kPccTerms] = {one,
                                   q[0],
                                   q[1],
                                   q[2],
                                   Product(q[0], q[0]),
                                   Product(q[1], q[1]),
                                   Product(q[2], q[2]),
                                   Product(q[0], q[1]),
                                   Product(q[1], q[2]),
                                   Product(q[0], q[2]),
                                   Product(Product(q[0], q[1]), q[2])};
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      // Over the unit cube x^a integrates to 1/(a + 1) in each variable, and multiplying by term k
      // adds its exponents to a. For identity with identity, c = 0 and k = kX1, the only monomial
      // is x1, which gives 1/((1 + 1 + 1)·1·1) = 1/3, as in the table of known cases.
      double sum = 0;
      for (int j = 0; j < kPccTerms; ++j)
        for (int a1 = 0; a1 < kBox; ++a1)
          for (int a2 = 0; a2 < kBox; ++a2)
            for (int a3 = 0; a3 < kBox; ++a3)
              sum += right.coeff[c][j] * t[j].c[a1][a2][a3] /
                     ((a1 + kExponents[k][0] + 1) * (a2 + kExponents[k][1] + 1) *
                      (a3 + kExponents[k][2] + 1));
      out[c][k] = sum;
    }
  }
}

// S(c, k): the same moments with every coefficient replaced by its magnitude.
void MagnitudeScale(const pcc_coeff_data& left, const pcc_coeff_data& right, Table& scale) {
  // With all coefficients non-negative nothing cancels, so S(c, k) bounds the size of the moment
  // and measures the terms that were summed to reach it.
  ReferenceMoments(MagnitudesOf(left), MagnitudesOf(right), scale);
}

// Moments are stored channel after channel, 11 terms each: channel 1 against kX2 is element 1·11 +
// 2 = 13.
double At(const Moments& m, int channel, int term) { return m.data[channel * kPccTerms + term]; }

// Where the scale is 0 the allowance is 0 too, so such a moment has to be matched exactly.
void ExpectWithinRule(const Moments& actual, const Table& expected, const Table& scale) {
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      EXPECT_NEAR(At(actual, c, k), expected[c][k], kTolerance * scale[c][k]) << Where(c, k);
    }
  }
}

// The moments of the constant 1 against the terms: their integrals.
constexpr double kTermIntegrals[kPccTerms] = {1,       1.0 / 2, 1.0 / 2, 1.0 / 2, 1.0 / 3, 1.0 / 3,
                                              1.0 / 3, 1.0 / 4, 1.0 / 4, 1.0 / 4, 1.0 / 8};

// Doubles hold these integers exactly, including denominators such as 24772608000 that do not fit
// in 32 bits. The single division in the test is then the only rounding in the expected value.
struct Fraction {
  double numerator;
  double denominator;
};

// Row c of moments belongs to channel c of the composite, and column k to the term it is
// integrated against.
struct KnownCase {
  const char* name;
  pcc_coeff_data left;
  pcc_coeff_data right;
  Fraction moments[kPccChannels][kPccTerms];
};

// A constant composite s_c: row c is s_c times the term integrals.
void ConstantRows(const double (&s)[kPccChannels], Fraction (&rows)[kPccChannels][kPccTerms]) {
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) rows[c][k] = {s[c] * kTermIntegrals[k], 1};
  }
}

// The fractions can be checked by hand. In "permuting and multiplying", left gives (x2, x1,
// x1·x2·x3), so right's x1·x3 becomes x1·x2²·x3, whose integral is 1/(2·3·2) = 1/12, the first
// entry of row 0.
std::vector<KnownCase> KnownCases() {
  const pcc_coeff_data constant = SetOf({{0, kOne, 0.25}, {1, kOne, 0.5}, {2, kOne, 0.75}});
  // On the constants 0.25, 0.5 and 0.75 these channels give 0.25² = 1/16, 0.25·0.5 = 1/8 and 1 +
  // 0.75 = 7/4.
  const pcc_coeff_data polynomial_right =
      SetOf({{0, kX1Squared, 1}, {1, kX1X2, 1}, {2, kOne, 1}, {2, kX3, 1}});
  // clang-format off
  std::vector<KnownCase> cases = {
      {"identity with identity",
       IdentitySet(),
       IdentitySet(),
       {{{1, 2}, {1, 3}, {1, 4}, {1, 4}, {1, 4}, {1, 6}, {1, 6}, {1, 6}, {1, 8}, {1, 6}, {1, 12}},
        {{1, 2}, {1, 4}, {1, 3}, {1, 4}, {1, 6}, {1, 4}, {1, 6}, {1, 6}, {1, 6}, {1, 8}, {1, 12}},
        {{1, 2}, {1, 4}, {1, 4}, {1, 3}, {1, 6}, {1, 6}, {1, 4}, {1, 8}, {1, 6}, {1, 6}, {1, 12}}}},
      {"constant left", constant, polynomial_right, {}},
      {"constant left, swapped", polynomial_right, constant, {}},
      {"permuting and multiplying",
       SetOf({{0, kX2, 1}, {1, kX1, 1}, {2, kX1X2X3, 1}}),
       SetOf({{0, kX1X3, 1}, {1, kX2Squared, 1}, {2, kX1X2X3, 1}}),
       {{{1, 12}, {1, 18}, {1, 16}, {1, 18}, {1, 24}, {1, 20},
         {1, 24}, {1, 24}, {1, 24}, {1, 27}, {1, 36}},
        {{1, 3}, {1, 4}, {1, 6}, {1, 6}, {1, 5}, {1, 9}, {1, 9}, {1, 8}, {1, 12}, {1, 8}, {1, 16}},
        {{1, 18}, {1, 24}, {1, 24}, {1, 27}, {1, 30}, {1, 30},
         {1, 36}, {1, 32}, {1, 36}, {1, 36}, {1, 48}}}},
      {"mixed signs",
       MixedSignLeft(),
       MixedSignRight(),
       {{{-19338827, 141557760}, {-27862769, 283115520}, {-22587067, 396361728},
         {16023383, 990904320}, {-47777269, 619315200}, {-318785291, 9909043200},
         {461269783, 9909043200}, {-87935573, 1981808640}, {161668763, 9909043200},
         {-998857, 73400320}, {-81020189, 24772608000}},
        {{241909, 552960}, {523997, 2211840}, {1037627, 4423680}, {103301, 442368},
         {5078039, 30965760}, {5007319, 30965760}, {497731, 3096576}, {279719, 2211840},
         {139807, 1105920}, {10497, 81920}, {1221551, 17694720}},
        {{513149, 1048576}, {8728489, 31457280}, {16978533, 73400320}, {14656769, 110100480},
         {123140159, 619315200}, {1460184331, 9909043200}, {438199177, 9909043200},
         {264649621, 1981808640}, {536674757, 9909043200}, {57783857, 660602880},
         {947156789, 24772608000}}}},
  };
  // clang-format on
  // With the constant set first the composite is the constant (1/16, 1/8, 7/4);
  // with it last, its own constant (1/4, 1/2, 3/4): the order matters.
  ConstantRows({1.0 / 16, 1.0 / 8, 7.0 / 4}, cases[1].moments);
  // The rows are filled by position, so the two constant cases must stay at indices 1 and 2 of the
  // list.
  ConstantRows({0.25, 0.5, 0.75}, cases[2].moments);
  return cases;
}

TEST(fill_rhs_test, known_sets_meet_their_exact_fractions) {
  for (const KnownCase& v : KnownCases()) {
    SCOPED_TRACE(v.name);
    Table expected;
    for (int c = 0; c < kPccChannels; ++c) {
      for (int k = 0; k < kPccTerms; ++k) {
        expected[c][k] = v.moments[c][k].numerator / v.moments[c][k].denominator;
      }
    }
    Table scale;
    MagnitudeScale(v.left, v.right, scale);
    ExpectWithinRule(FillRHS(v.left, v.right), expected, scale);
  }
}

TEST(fill_rhs_test, random_sets_agree_with_the_expanded_rule) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    pcc_coeff_data left = RandomSet(seed);
    const pcc_coeff_data right = RandomSet(1000 + seed);
    // Coefficients of very different sizes in one set stress the rule's
    // scale S, which follows the largest terms.
    if (seed % 3 == 0) {
      // The factors run from 2^-15 at k = 0 through 1 at k = 5 to 2^15 at k = 10. Being powers of
      // two, they change the magnitudes without rounding the coefficients.
      for (int k = 0; k < kPccTerms; ++k) left.coeff[1][k] *= std::ldexp(1.0, 3 * k - 15);
    }
    Table expected;
    ReferenceMoments(left, right, expected);
    Table scale;
    MagnitudeScale(left, right, scale);
    ExpectWithinRule(FillRHS(left, right), expected, scale);
  }
}

TEST(fill_rhs_test, zero_left_leaves_the_constant_terms_of_right) {
  const pcc_coeff_data right = RandomSet(7);
  const Moments moments = FillRHS(ZeroSet(), right);
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      // With left zero, every basis term but the constant vanishes, so composite channel c is just
      // right's constant coefficient. A single term remains, so S equals the magnitude of the
      // expected value and can be taken from it.
      const double expected = right.coeff[c][kOne] * kTermIntegrals[k];
      EXPECT_NEAR(At(moments, c, k), expected, kTolerance * std::fabs(expected)) << Where(c, k);
    }
  }
}

TEST(fill_rhs_test, zero_right_gives_zero_moments) {
  const Moments moments = FillRHS(RandomSet(8), ZeroSet());
  for (int i = 0; i < kPccChannels * kPccTerms; ++i) EXPECT_EQ(moments.data[i], 0.0) << i;
}

TEST(fill_rhs_test, each_row_depends_on_its_own_channel_of_right_only) {
  const pcc_coeff_data left = RandomSet(9);
  const pcc_coeff_data right = RandomSet(10);
  for (int changed = 0; changed < kPccChannels; ++changed) {
    pcc_coeff_data other = right;
    // Moves every coefficient of the channel except one equal to 1/24, the fixed point of this
    // map, so the changed row should differ while the other two keep their exact bits.
    for (double& c : other.coeff[changed]) c = -2 * c + 0.125;
    const Moments before = FillRHS(left, right);
    const Moments after = FillRHS(left, other);
    for (int c = 0; c < kPccChannels; ++c) {
      const bool same = std::memcmp(before.data + c * kPccTerms, after.data + c * kPccTerms,
                                    kPccTerms * sizeof(double)) == 0;
      EXPECT_EQ(same, c != changed) << "changed channel " << changed << ", row " << c;
    }
  }
}

TEST(fill_rhs_test, a_nan_in_left_reaches_every_moment) {
  pcc_coeff_data left = RandomSet(11);
  // Left's channel 1 enters five basis terms (x2, x2², x1·x2, x2·x3 and x1·x2·x3), and each
  // channel of right weighs them. A NaN survives any product or sum, even a product with zero, so
  // no row may escape it.
  left.coeff[1][kX1Squared] = kNaN;
  const Moments moments = FillRHS(left, RandomSet(12));
  for (int i = 0; i < kPccChannels * kPccTerms; ++i) EXPECT_TRUE(std::isnan(moments.data[i])) << i;
}

TEST(fill_rhs_test, an_infinity_in_right_reaches_its_own_row_only) {
  const pcc_coeff_data left = RandomSet(13);
  const pcc_coeff_data right = RandomSet(14);
  pcc_coeff_data infinite = right;
  infinite.coeff[1][kOne] = kInf;
  const Moments finite_moments = FillRHS(left, right);
  const Moments moments = FillRHS(left, infinite);
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      if (c == 1) {
        // Not finite is all that is asked, because an infinity may turn into a NaN on the way, for
        // example when it meets zero in a product or an opposite infinity in a sum.
        EXPECT_FALSE(std::isfinite(At(moments, c, k))) << Where(c, k);
      } else {
        EXPECT_TRUE(SameBits(At(moments, c, k), At(finite_moments, c, k))) << Where(c, k);
      }
    }
  }
}

TEST(fill_rhs_test, heads_are_never_read_and_inputs_never_written) {
  const pcc_coeff_data left = RandomSet(15);
  const pcc_coeff_data right = RandomSet(16);
  // Both heads are NaN bit patterns, so a head drawn into the arithmetic would show in the
  // moments.
  pcc_coeff_data left_with_head = WithHead(left);
  pcc_coeff_data right_with_head = WithHead(right, 0xfff0000000000001ULL);
  const pcc_coeff_data left_copy = left_with_head;
  const pcc_coeff_data right_copy = right_with_head;

  const Moments plain = FillRHS(left, right);
  const Moments with_heads = FillRHS(left_with_head, right_with_head);
  EXPECT_EQ(std::memcmp(plain.data, with_heads.data, sizeof(Moments::Array)), 0);
  // Comparing the whole record covers the head as well as the coefficients; the copies were taken
  // before the call.
  EXPECT_EQ(std::memcmp(&left_with_head, &left_copy, sizeof left_copy), 0);
  EXPECT_EQ(std::memcmp(&right_with_head, &right_copy, sizeof right_copy), 0);
}

TEST(fill_rhs_test, the_result_owns_fresh_storage_seen_as_terms_by_channels) {
  const Moments moments = FillRHS(IdentitySet(), IdentitySet());
  // A count of one means nothing else shares the storage, so a later call cannot change this
  // result through it.
  EXPECT_EQ(moments.storage.use_count(), 1);
  EXPECT_EQ(moments.data, moments.storage->data());
  static_assert(Moments::rows() == kPccTerms && Moments::cols() == kPccChannels, "11 × 3 view");
  // Channel 1 against x2 (1/3) is element (2, 1) of the view and sits at 11 + 2.
  EXPECT_EQ(moments(kX2, 1), moments.data[kPccTerms + kX2]);
  // Doubles near 1/3 are about 5.6e-17 apart, so this accepts the nearest double to 1/3 or a
  // direct neighbour, and nothing further away.
  EXPECT_NEAR(moments(kX2, 1), 1.0 / 3, 1e-16);
}

}  // namespace
