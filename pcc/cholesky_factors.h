#ifndef PCC_CHOLESKY_FACTORS_H_
#define PCC_CHOLESKY_FACTORS_H_

#include "pcc_coeff_data.h"

namespace PCCAssimilate {

constexpr int kFactorElements = kPccTerms * kPccTerms;

// The Cholesky factor L of the basis's Gram matrix over the unit cube
// (G = L·Lᵀ, G(i, j) = ∫ φ_i·φ_j) and its transpose, both row-major, every
// entry rounded to 8 decimal places. Row i of L expresses basis term i in the
// orthonormal functions that Gram–Schmidt makes from the terms in basis
// order. The merges solve against exactly these rounded values: a factor at
// full precision would reproduce sets in the span of the basis to about
// 1e-13, these move them by up to a few 1e-5, and the host expects the latter.
// Only the solver unit's load-time matrices read them at run time.
extern const double kCholeskyLValues[kFactorElements];
extern const double kCholeskyLTValues[kFactorElements];

}  // namespace PCCAssimilate

#endif  // PCC_CHOLESKY_FACTORS_H_
