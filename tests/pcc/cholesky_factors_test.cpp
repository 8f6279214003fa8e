// The constant factor tables: their values, their shape and what solving
// against them gives.
#include "pcc/cholesky_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pcc/normal_equations.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

using PCCAssimilate::kCholeskyLTValues;
using PCCAssimilate::kCholeskyLValues;
using namespace pcc_test;  // the set helpers and the term names

constexpr int kN = kPccTerms;

double L(int i, int j) { return kCholeskyLValues[i * kN + j]; }
double LT(int i, int j) { return kCholeskyLTValues[i * kN + j]; }

constexpr int kExponents[kN][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {0, 2, 0},
                                   {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};

// G(i, j) = ∫ φ_i·φ_j over the unit cube.
double Gram(int i, int j) {
  double denominator = 1;
  for (int v = 0; v < 3; ++v) denominator *= kExponents[i][v] + kExponents[j][v] + 1;
  return 1 / denominator;
}

// The exact factor: term i in the orthonormal functions 1, p1(x_v),
// p2(x_v) and the products of p1, with x_v = 1/2 + p1(x_v)/(2√3) and
// x_v² = 1/3 + p1(x_v)/(2√3) + p2(x_v)/(6√5).
double ExactFactor(int i, int j) {
  const double r3 = std::sqrt(3.0);
  const double r5 = std::sqrt(5.0);
  const double linear = 1 / (2 * r3);
  struct Entry {
    int i;
    int j;
    double value;
  };
  // clang-format off
  const Entry entries[] = {
      {0, 0, 1},
      {1, 0, 0.5}, {1, 1, linear}, {2, 0, 0.5}, {2, 2, linear}, {3, 0, 0.5}, {3, 3, linear},
      {4, 0, 1.0 / 3}, {4, 1, linear}, {4, 4, 1 / (6 * r5)},
      {5, 0, 1.0 / 3}, {5, 2, linear}, {5, 5, 1 / (6 * r5)},
      {6, 0, 1.0 / 3}, {6, 3, linear}, {6, 6, 1 / (6 * r5)},
      {7, 0, 0.25}, {7, 1, linear / 2}, {7, 2, linear / 2}, {7, 7, 1.0 / 12},
      {8, 0, 0.25}, {8, 2, linear / 2}, {8, 3, linear / 2}, {8, 8, 1.0 / 12},
      {9, 0, 0.25}, {9, 1, linear / 2}, {9, 3, linear / 2}, {9, 9, 1.0 / 12},
      {10, 0, 0.125}, {10, 1, linear / 4}, {10, 2, linear / 4}, {10, 3, linear / 4},
      {10, 7, 1.0 / 24}, {10, 8, 1.0 / 24}, {10, 9, 1.0 / 24}, {10, 10, linear / 12},
  };
  // clang-format on
  for (const Entry& e : entries) {
    if (e.i == i && e.j == j) return e.value;
  }
  return 0;
}

TEST(cholesky_factors_test, the_transpose_is_bit_for_bit) {
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) EXPECT_TRUE(SameBits(LT(i, j), L(j, i))) << i << "," << j;
  }
}

TEST(cholesky_factors_test, the_triangles_outside_are_positive_zeros) {
  for (int i = 0; i < kN; ++i) {
    for (int j = i + 1; j < kN; ++j) {
      EXPECT_TRUE(SameBits(L(i, j), 0.0)) << i << "," << j;
      EXPECT_TRUE(SameBits(LT(j, i), 0.0)) << j << "," << i;
    }
  }
}

TEST(cholesky_factors_test, each_entry_is_the_exact_one_rounded_to_eight_decimals) {
  int non_zero = 0;
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) {
      const double exact = ExactFactor(i, j);
      // An integer count of 1e-8 divided once: the double nearest the decimal.
      EXPECT_TRUE(SameBits(L(i, j), std::round(exact * 1e8) / 1e8)) << i << "," << j;
      non_zero += L(i, j) != 0;
    }
  }
  EXPECT_EQ(non_zero, 36);
}

TEST(cholesky_factors_test, the_diagonal) {
  const double diagonal[kN] = {1.0,        0.28867513, 0.28867513, 0.28867513,
                               0.07453560, 0.07453560, 0.07453560, 0.08333333,
                               0.08333333, 0.08333333, 0.02405626};
  for (int i = 0; i < kN; ++i) EXPECT_EQ(L(i, i), diagonal[i]) << i;
}

TEST(cholesky_factors_test, the_product_misses_the_gram_matrix_most_at_the_squares) {
  double largest_elsewhere = 0;
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) {
      double product = 0;
      for (int k = 0; k < kN; ++k) product += L(i, k) * LT(k, j);
      const double miss = std::fabs(product - Gram(i, j));
      if (i == j && i >= kX1Squared && i <= kX3Squared) {
        EXPECT_NEAR(miss, 4.76e-9, 0.005e-9) << i;
      } else {
        largest_elsewhere = std::fmax(largest_elsewhere, miss);
      }
    }
  }
  EXPECT_LT(largest_elsewhere, 4.76e-9);
}

// Solving L·Lᵀ·c = g for g a column of G, the moments of merging the
// identity with itself, does not give the unit vector: the rounding of the
// factor shows from the seventh decimal on.
TEST(cholesky_factors_test, solving_for_a_gram_column_misses_the_unit_vector) {
  PCCAssimilate::Moments moments;
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kN; ++k) moments.data[c * kN + k] = Gram(k, kX1 + c);
  }
  pcc_coeff_data solution = ZeroSet();
  PCCAssimilate::SolveNormalEquations(moments, solution);

  // Deviations from the unit vector of x1 in channel 0; channels 1 and 2
  // permute the variables.
  struct Deviation {
    int term[kPccChannels];
    double value;
  };
  const Deviation deviations[] = {
      {{kOne, kOne, kOne}, -4.375e-7},
      {{kX1, kX2, kX3}, 8.750e-7},
      {{kX2, kX1, kX1}, 7.392e-7},
      {{kX3, kX3, kX2}, 7.392e-7},
      {{kX1Squared, kX1Squared, kX1Squared}, 3.000e-7},
      {{kX2Squared, kX2Squared, kX2Squared}, 3.000e-7},
      {{kX3Squared, kX3Squared, kX3Squared}, 3.000e-7},
      {{kX1X2, kX1X2, kX2X3}, -2.078e-6},
      {{kX1X3, kX2X3, kX1X3}, -2.078e-6},
      {{kX2X3, kX1X3, kX1X2}, -1.871e-6},
      {{kX1X2X3, kX1X2X3, kX1X2X3}, 3.741e-6},
  };
  for (int c = 0; c < kPccChannels; ++c) {
    for (const Deviation& d : deviations) {
      const int k = d.term[c];
      const double unit = k == kX1 + c ? 1.0 : 0.0;
      // Four significant digits: within half a unit of the fourth.
      EXPECT_NEAR(solution.coeff[c][k] - unit, d.value, 5e-4 * std::fabs(d.value)) << Where(c, k);
    }
  }
}

}  // namespace
