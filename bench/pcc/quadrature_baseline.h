#ifndef BENCH_PCC_QUADRATURE_BASELINE_H_
#define BENCH_PCC_QUADRATURE_BASELINE_H_

#include "pcc/normal_equations.h"
#include "pcc_coeff_data.h"

// The merge a user might write without the library's moment algebra: the
// moments by tensor Gauss–Legendre quadrature, 5 points per axis (exact up to
// degree 9 per variable, and the integrands reach 8), then the library's own
// two triangular solves.
namespace pcc_bench {

PCCAssimilate::Moments QuadratureMoments(const pcc_coeff_data& left, const pcc_coeff_data& right);

int QuadratureAssimilatePair(const pcc_coeff_data& left, const pcc_coeff_data& right,
                             pcc_coeff_data& out);

}  // namespace pcc_bench

#endif  // BENCH_PCC_QUADRATURE_BASELINE_H_
