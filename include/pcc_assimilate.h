#ifndef PCC_ASSIMILATE_H_
#define PCC_ASSIMILATE_H_

#include "matrix/matrix.h"
#include "pcc_coeff_data.h"
#include "vorn_export.h"

// Least-squares merges of PCC coefficient sets over the unit cube. In every
// merge `left` is applied first and `right` to its output.
namespace PCCAssimilate {

// The 3 × 11 moments of the composite map, out(c, k) = ∫ φ_k · right(left(x))_c,
// stored row-major by channel and seen through the transposed view as 11 × 3.
// Each lies within 1e-13·S of the exact value, S being the same moment with
// every coefficient replaced by its magnitude. Reads only the 33 coefficients
// of each set; the result's storage is the call's one allocation.
VORN_EXPORT Matrix::Matrix<double, 3, 11, Matrix::RowMajor, true> FillRHS(
    pcc_coeff_data const& left, pcc_coeff_data const& right);

// Writes into out.coeff the least-squares set of right ∘ left, solved against
// the 8-decimal Cholesky factors of the basis's Gram matrix (whose rounding
// moves even a set in the span of the basis by up to a few 1e-5). out.head is
// never touched, and out may alias either input. Always returns 0.
VORN_EXPORT int AssimilatePair(pcc_coeff_data const& left, pcc_coeff_data const& right,
                               pcc_coeff_data& out);

// Folds scale · (matrix ∘ stage2 ∘ stage1 ∘ stage0) into out by three pair
// merges in the grouping (stage0, stage1), (stage2, matrix), then the two.
// A null stage or matrix stands for the identity. Always returns 0.
VORN_EXPORT int AssimilateSet(pcc_coeff_data const* stage0, pcc_coeff_data const* stage1,
                              pcc_coeff_data const* stage2, double const* matrix, double scale,
                              pcc_coeff_data& out);

}  // namespace PCCAssimilate

#endif  // PCC_ASSIMILATE_H_
