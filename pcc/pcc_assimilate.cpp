#include "pcc_assimilate.h"

#include <cmath>
#include <cstring>

#include "common/hot_kernel.h"
#include "common/log_level.h"
#include "pcc/cholesky_factors.h"
#include "pcc/normal_equations.h"
#include "vorn_export.h"

namespace {

using PCCAssimilate::Moments;
using Factor = Matrix::Matrix<double, kPccTerms, kPccTerms, Matrix::RowMajor, false>;
using ForwardSolution = Matrix::Matrix<double, kPccTerms, kPccChannels, Matrix::RowMajor, false>;

// Load-time work of the solver unit, in declaration order: the property read
// of every unit (the value is dropped), then the two factors. They are
// destroyed in the reverse order when the library is unloaded and are never
// written in between, so merges on any thread may read them without a lock.
[[maybe_unused]] const bool g_property_read = (vorn::ReadAndDiscardLogLevelProperty(), true);
const Factor kCholeskyL(PCCAssimilate::kCholeskyLValues);
const Factor kCholeskyLT(PCCAssimilate::kCholeskyLTValues);

// Solves Lᵀ·x = y for one channel, writing each x[i] into `x` the moment it
// is found and reading the later ones back from there. Like the forward
// substitution, the order is fixed: row 9's numerator is one fused
// multiply-subtract; from row 8 down the sum starts with the rounded product
// of column i + 2, adds column i + 1 and then columns i + 3 … 10 with fused
// multiply-adds, and the subtraction and the division are rounded on their
// own. Only the upper triangle of U = Lᵀ is read.
__attribute__((always_inline)) inline void BackSubstitute(const double* u,
                                                          const double (&y)[kPccTerms],
                                                          double (&x)[kPccTerms]) {
  constexpr int n = kPccTerms;
  const auto at = [u](int i, int j) { return u[i * n + j]; };
  x[n - 1] = y[n - 1] / at(n - 1, n - 1);
  x[n - 2] = std::fma(-at(n - 2, n - 1), x[n - 1], y[n - 2]) / at(n - 2, n - 2);
#pragma GCC unroll 16
  for (int i = n - 3; i >= 0; --i) {
    double sum = at(i, i + 2) * x[i + 2];
    sum = std::fma(at(i, i + 1), x[i + 1], sum);
#pragma GCC unroll 16
    for (int j = i + 3; j < n; ++j) sum = std::fma(at(i, j), x[j], sum);
    x[i] = (y[i] - sum) / at(i, i);
  }
}

// Both stages of the solve, on the forward solution's storage that the caller
// made: like every kernel built in two clones, it allocates nothing and
// nothing it calls throws.
VORN_HOT_KERNEL void SolveAgainstFactors(const Moments& moments, ForwardSolution& y,
                                         pcc_coeff_data& out) noexcept {
  Matrix::ForwardSubstituteInto(kCholeskyL, moments, y);
#pragma GCC unroll 4
  for (int c = 0; c < kPccChannels; ++c) {
    double column[kPccTerms];
    for (int i = 0; i < kPccTerms; ++i) column[i] = y(i, c);
    BackSubstitute(kCholeskyLT.data, column, out.coeff[c]);
  }
}

// A working record with all 272 bytes zero, head included.
pcc_coeff_data ZeroFilledSet() {
  pcc_coeff_data set;
  std::memset(&set, 0, sizeof set);
  return set;
}

}  // namespace

namespace PCCAssimilate {

void SolveNormalEquations(const Moments& moments, pcc_coeff_data& out) {
  ForwardSolution y;  // the solve's one allocation, made outside the kernel
  SolveAgainstFactors(moments, y, out);
}

int AssimilatePair(const pcc_coeff_data& left, const pcc_coeff_data& right, pcc_coeff_data& out) {
  // FillRHS reads every input coefficient before out is first written, so
  // out may be left, right or both.
  const Moments moments = FillRHS(left, right);
  SolveNormalEquations(moments, out);
  return 0;
}

int AssimilateSet(const pcc_coeff_data* stage0, const pcc_coeff_data* stage1,
                  const pcc_coeff_data* stage2, const double* matrix, double scale,
                  pcc_coeff_data& out) {
  pcc_coeff_data identity = ZeroFilledSet();
  for (int c = 0; c < kPccChannels; ++c) identity.coeff[c][1 + c] = 1.0;
  pcc_coeff_data front = ZeroFilledSet();
  pcc_coeff_data back = ZeroFilledSet();

  AssimilatePair(stage0 ? *stage0 : identity, stage1 ? *stage1 : identity, front);

  // The matrix stage as a linear set: row c of the matrix is output channel c.
  pcc_coeff_data matrix_set = ZeroFilledSet();
  if (matrix) {
    for (int c = 0; c < kPccChannels; ++c) {
      for (int j = 0; j < kPccChannels; ++j) matrix_set.coeff[c][1 + j] = matrix[3 * c + j];
    }
  }
  AssimilatePair(stage2 ? *stage2 : identity, matrix ? matrix_set : identity, back);

  // Every input has been read by now, so out may be one of the stages and
  // matrix may point into it.
  AssimilatePair(front, back, out);
  for (auto& channel : out.coeff) {
    for (double& coefficient : channel) coefficient *= scale;
  }
  return 0;
}

}  // namespace PCCAssimilate

// The one instance of the toolkit's forward substitution, exported.
namespace Matrix {
template VORN_EXPORT Matrix<double, kPccTerms, kPccChannels, RowMajor, false>
ForwardSubstitution<RowMajor, Matrix<double, kPccTerms, kPccTerms, RowMajor, false>,
                    Matrix<double, kPccChannels, kPccTerms, RowMajor, true>, double>(
    const MatrixBase<Matrix<double, kPccTerms, kPccTerms, RowMajor, false>>&,
    const MatrixBase<Matrix<double, kPccChannels, kPccTerms, RowMajor, true>>&);
}  // namespace Matrix
