#ifndef PCC_NORMAL_EQUATIONS_H_
#define PCC_NORMAL_EQUATIONS_H_

#include "matrix/matrix.h"
#include "pcc_coeff_data.h"

namespace PCCAssimilate {

// The right-hand side of the normal equations as FillRHS returns it: stored
// as channels × terms, seen through the transposed view as terms × channels,
// one column per channel.
using Moments = Matrix::Matrix<double, kPccChannels, kPccTerms, Matrix::RowMajor, true>;

// The solver's two stages after FillRHS: forward substitution against the
// constant factor L, then back substitution against Lᵀ straight into
// out.coeff (out.coeff[c][i] is the solution for term i of channel c).
// out.head is not touched. AssimilatePair is FillRHS followed by this.
void SolveNormalEquations(const Moments& moments, pcc_coeff_data& out);

}  // namespace PCCAssimilate

#endif  // PCC_NORMAL_EQUATIONS_H_
