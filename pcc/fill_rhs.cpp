#include "pcc_assimilate.h"

#include <cmath>

#include "common/hot_kernel.h"
#include "common/log_level.h"
#include "pcc/normal_equations.h"

// FillRHS evaluates the moments out(c, k) = ∫ φ_k · right_c(left(x)) in the
// form out(c, k) = Σ_j right.coeff[c][j] · M(j, k), M(j, k) = ∫ φ_k · T_j,
// where T_j is basis term j applied to left's channels Q_0, Q_1, Q_2, so M
// depends on left alone. Every T_j is a product of at most three channels
// and every φ_k is a monomial x^e_k, so the whole of M follows from moments
// of single channels against shifted monomials,
//   ν_b(s) = ∫ x^s · Q_b = Σ_l q_bl / ((s1 + l1 + 1)(s2 + l2 + 1)(s3 + l3 + 1)),
// with (l1, l2, l3) the exponents of term l:
//   ∫ φ_k · Q_b             = ν_b(e_k)
//   ∫ φ_k · Q_a · Q_b       = Σ_i q_ai · ∫ x^(e_i + e_k) · Q_b = Σ_i q_ai · ν_b(e_i + e_k)
//   ∫ φ_k · Q_0 · Q_1 · Q_2 = Σ_i q_0i · μ(e_i + e_k),
//   μ(s) = ∫ x^s · Q_1 · Q_2 = Σ_l q_1l · ν_2(s + e_l).
// The shifts e_i + e_k take 42 distinct values and e_i + e_k + e_l 106, so
// ν_0 and ν_1 are needed at 42 monomials and ν_2 at 106; no product of
// channels is ever expanded. All weights are positive and every sum adds
// terms of the exact expansion, so each element is off by a few rounding
// errors of S(c, k), the same sum taken over the magnitudes of the terms.

namespace {

// The FillRHS unit keeps no log level; it makes the load-time property read
// of every unit and drops the value.
[[maybe_unused]] const bool g_property_read = (vorn::ReadAndDiscardLogLevelProperty(), true);

struct Exponents {
  int x1;
  int x2;
  int x3;
};

constexpr Exponents kBasisExponents[kPccTerms] = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {0, 2, 0},
    {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1},
};

constexpr Exponents Sum(Exponents a, Exponents b) {
  return {a.x1 + b.x1, a.x2 + b.x2, a.x3 + b.x3};
}

// The distinct sums of two basis exponents, then those of three that are
// not already among them. Both counts are padded to whole groups of four, so
// that a vector unit can take the shift loops without a remainder.
constexpr int kPairShifts = 42;
constexpr int kTripleShifts = 106;
constexpr int kPairShiftsPadded = 44;
constexpr int kTripleShiftsPadded = 108;
constexpr int kLargestExponent = 6;  // of one variable in a sum of three terms

struct ShiftTables {
  Exponents shift[kTripleShiftsPadded];
  int pair_count;
  int count;
  // The index of the shift e_i + e_k, and of shift s + e_l for s below kPairShifts.
  int term_sum[kPccTerms][kPccTerms];
  int shifted[kPairShifts][kPccTerms];
  // ∫ x^(shift s) · φ_l over the unit cube, 0 in the padding.
  double moment[kPccTerms][kTripleShiftsPadded];
};

// The index of the shift with exponents e, appended when it is new.
struct ShiftIndex {
  // One above the index, so that 0 means absent.
  int slot[kLargestExponent + 1][kLargestExponent + 1][kLargestExponent + 1] = {};

  constexpr int Of(ShiftTables& tables, Exponents e) {
    int& entry = slot[e.x1][e.x2][e.x3];
    if (entry == 0) {
      tables.shift[tables.count] = e;
      entry = ++tables.count;
    }
    return entry - 1;
  }
};

constexpr double MonomialIntegral(Exponents e) {
  return 1.0 / ((e.x1 + 1) * (e.x2 + 1) * (e.x3 + 1));
}

constexpr ShiftTables MakeShiftTables() {
  ShiftTables tables{};
  ShiftIndex index;
  for (int i = 0; i < kPccTerms; ++i) {
    for (int k = 0; k < kPccTerms; ++k) {
      tables.term_sum[i][k] = index.Of(tables, Sum(kBasisExponents[i], kBasisExponents[k]));
    }
  }
  tables.pair_count = tables.count;
  for (int s = 0; s < kPairShifts; ++s) {
    for (int l = 0; l < kPccTerms; ++l) {
      tables.shifted[s][l] = index.Of(tables, Sum(tables.shift[s], kBasisExponents[l]));
    }
  }
  for (int l = 0; l < kPccTerms; ++l) {
    for (int s = 0; s < tables.count; ++s) {
      tables.moment[l][s] = MonomialIntegral(Sum(tables.shift[s], kBasisExponents[l]));
    }
  }
  return tables;
}

constexpr ShiftTables kShifts = MakeShiftTables();
static_assert(kShifts.pair_count == kPairShifts && kShifts.count == kTripleShifts,
              "distinct sums of two and of up to three basis exponents");
static_assert(kShifts.term_sum[0][0] == 0, "the constant monomial is shift 0");

// ν(s) = ∫ x^(shift s) · Q for the channel q of left.
__attribute__((always_inline)) inline double ShiftedMoment(const double (&q)[kPccTerms], int s) {
  double sum = q[0] * kShifts.moment[0][s];
#pragma GCC unroll 16
  for (int l = 1; l < kPccTerms; ++l) sum = std::fma(q[l], kShifts.moment[l][s], sum);
  return sum;
}

// Σ_i q_i · f(e_i + e_k): the moment against φ_k of Q times the polynomial
// whose shifted moments f holds.
__attribute__((always_inline)) inline double ProductMoment(const double (&q)[kPccTerms],
                                                           const double* f, int k) {
  double sum = q[0] * f[kShifts.term_sum[0][k]];
#pragma GCC unroll 16
  for (int i = 1; i < kPccTerms; ++i) sum = std::fma(q[i], f[kShifts.term_sum[i][k]], sum);
  return sum;
}

// Writes the 33 moments into out, which FillRHS allocated before the call.
VORN_HOT_KERNEL void ComputeMoments(const pcc_coeff_data& left, const pcc_coeff_data& right,
                                    double* out) noexcept {
  const auto& q = left.coeff;

  double nu0[kPairShiftsPadded];
  double nu1[kPairShiftsPadded];
  double nu2[kTripleShiftsPadded];
  for (int s = 0; s < kPairShiftsPadded; ++s) {
    nu0[s] = ShiftedMoment(q[0], s);
    nu1[s] = ShiftedMoment(q[1], s);
  }
  for (int s = 0; s < kTripleShiftsPadded; ++s) nu2[s] = ShiftedMoment(q[2], s);

  double mu[kPairShifts];
  for (int s = 0; s < kPairShifts; ++s) {
    double sum = q[1][0] * nu2[kShifts.shifted[s][0]];
#pragma GCC unroll 16
    for (int l = 1; l < kPccTerms; ++l) sum = std::fma(q[1][l], nu2[kShifts.shifted[s][l]], sum);
    mu[s] = sum;
  }

  // m[j][k] = M(j, k), the moments of T_j; rows padded like the shifts.
  constexpr int kTermsPadded = 12;
  double m[kPccTerms][kTermsPadded] = {};
  for (int k = 0; k < kPccTerms; ++k) {
    const int k_shift = kShifts.term_sum[0][k];  // e_k itself
    m[0][k] = kShifts.moment[k][0];
    m[1][k] = nu0[k_shift];
    m[2][k] = nu1[k_shift];
    m[3][k] = nu2[k_shift];
    m[4][k] = ProductMoment(q[0], nu0, k);
    m[5][k] = ProductMoment(q[1], nu1, k);
    m[6][k] = ProductMoment(q[2], nu2, k);
    m[7][k] = ProductMoment(q[0], nu1, k);
    m[8][k] = mu[k_shift];
    m[9][k] = ProductMoment(q[0], nu2, k);
    m[10][k] = ProductMoment(q[0], mu, k);
  }

#pragma GCC unroll 4
  for (int c = 0; c < kPccChannels; ++c) {
    const double* r = right.coeff[c];
    double row[kTermsPadded];
    for (int k = 0; k < kTermsPadded; ++k) {
      double sum = r[0] * m[0][k];
#pragma GCC unroll 16
      for (int j = 1; j < kPccTerms; ++j) sum = std::fma(r[j], m[j][k], sum);
      row[k] = sum;
    }
    for (int k = 0; k < kPccTerms; ++k) out[c * kPccTerms + k] = row[k];
  }
}

}  // namespace

namespace PCCAssimilate {

Moments FillRHS(const pcc_coeff_data& left, const pcc_coeff_data& right) {
  Moments moments;
  ComputeMoments(left, right, moments.data);
  return moments;
}

}  // namespace PCCAssimilate
