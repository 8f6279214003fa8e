#include "pcc/cholesky_factors.h"

namespace PCCAssimilate {
namespace {

// The exact entries of L, each held as the double nearest to its 8-decimal
// rounding. Those with at most 8 decimals (1, 1/2, 1/4, 1/8) are exact.
constexpr double kOne = 1.0;
constexpr double kHalf = 0.5;
constexpr double kThird = 0.33333333;          // 1/3
constexpr double kQuarter = 0.25;              // 1/4
constexpr double kEighth = 0.125;              // 1/8
constexpr double kTwelfth = 0.08333333;        // 1/12
constexpr double kTwentyFourth = 0.04166667;   // 1/24
constexpr double kLinear = 0.28867513;         // 1/(2√3)
constexpr double kLinearHalf = 0.14433757;     // 1/(4√3)
constexpr double kLinearQuarter = 0.07216878;  // 1/(8√3)
constexpr double kTriple = 0.02405626;         // 1/(24√3)
constexpr double kSquare = 0.07453560;         // 1/(6√5)

constexpr bool IsTransposeOf(const double (&a)[kFactorElements],
                             const double (&b)[kFactorElements]) {
  for (int i = 0; i < kPccTerms; ++i) {
    for (int j = 0; j < kPccTerms; ++j) {
      if (a[i * kPccTerms + j] != b[j * kPccTerms + i]) return false;
    }
  }
  return true;
}

}  // namespace

// Rows are basis terms, columns the orthonormal functions 1, p1(x1), p1(x2),
// p1(x3), p2(x1), p2(x2), p2(x3), p1(x1)p1(x2), p1(x2)p1(x3), p1(x1)p1(x3),
// p1(x1)p1(x2)p1(x3), with p1(t) = √3(2t − 1) and p2(t) = √5(6t² − 6t + 1).
// For example x1² = 1/3 + p1(x1)/(2√3) + p2(x1)/(6√5).
// clang-format off
extern constexpr double kCholeskyLValues[kFactorElements] = {
    // 1
    kOne, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // x1
    kHalf, kLinear, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // x2
    kHalf, 0, kLinear, 0, 0, 0, 0, 0, 0, 0, 0,
    // x3
    kHalf, 0, 0, kLinear, 0, 0, 0, 0, 0, 0, 0,
    // x1²
    kThird, kLinear, 0, 0, kSquare, 0, 0, 0, 0, 0, 0,
    // x2²
    kThird, 0, kLinear, 0, 0, kSquare, 0, 0, 0, 0, 0,
    // x3²
    kThird, 0, 0, kLinear, 0, 0, kSquare, 0, 0, 0, 0,
    // x1·x2
    kQuarter, kLinearHalf, kLinearHalf, 0, 0, 0, 0, kTwelfth, 0, 0, 0,
    // x2·x3
    kQuarter, 0, kLinearHalf, kLinearHalf, 0, 0, 0, 0, kTwelfth, 0, 0,
    // x1·x3
    kQuarter, kLinearHalf, 0, kLinearHalf, 0, 0, 0, 0, 0, kTwelfth, 0,
    // x1·x2·x3
    kEighth, kLinearQuarter, kLinearQuarter, kLinearQuarter, 0, 0, 0,
    kTwentyFourth, kTwentyFourth, kTwentyFourth, kTriple,
};
// clang-format on

// Lᵀ: row j holds column j of L. Row 0 is the first column of L, which is
// row 0 of the Gram matrix (the integrals of the terms) as rounded above.
// clang-format off
extern constexpr double kCholeskyLTValues[kFactorElements] = {
    kOne, kHalf, kHalf, kHalf, kThird, kThird, kThird, kQuarter, kQuarter, kQuarter, kEighth,
    0, kLinear, 0, 0, kLinear, 0, 0, kLinearHalf, 0, kLinearHalf, kLinearQuarter,
    0, 0, kLinear, 0, 0, kLinear, 0, kLinearHalf, kLinearHalf, 0, kLinearQuarter,
    0, 0, 0, kLinear, 0, 0, kLinear, 0, kLinearHalf, kLinearHalf, kLinearQuarter,
    0, 0, 0, 0, kSquare, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, kSquare, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, kSquare, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, kTwelfth, 0, 0, kTwentyFourth,
    0, 0, 0, 0, 0, 0, 0, 0, kTwelfth, 0, kTwentyFourth,
    0, 0, 0, 0, 0, 0, 0, 0, 0, kTwelfth, kTwentyFourth,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kTriple,
};
// clang-format on

static_assert(IsTransposeOf(kCholeskyLTValues, kCholeskyLValues),
              "the two factor tables must be transposes of each other");

}  // namespace PCCAssimilate
