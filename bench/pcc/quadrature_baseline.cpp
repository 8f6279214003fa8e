/*
 * Integrates, over the unit cube, each output channel of the composed map right(left(x)) against
 * each basis term. Every quadrature node goes through the basis twice, first as the input of left
 * and then, as left's output, as the input of right. The resulting moments feed the library's
 * solver, which writes the merged set.
 */
#include "bench/pcc/quadrature_baseline.h"

namespace pcc_bench {
namespace {

constexpr int kPoints = 5;

// Gauss–Legendre on [0, 1]: the nodes (1 ± t)/2 and weights w/2 of the rule on [−1, 1].
constexpr double kNodes[kPoints] = {0.046910077030668003601, 0.23076534494715845448, 0.5,
                                    0.76923465505284154552, 0.95308992296933199640};
constexpr double kWeights[kPoints] = {0.11846344252809454376, 0.23931433524968323402,
                                      0.28444444444444444444, 0.23931433524968323402,
                                      0.11846344252809454376};

// The order must match the storage order of the coefficients, because Channel pairs coeff[k] with
// phi[k]; x[1] * x[2] comes before x[0] * x[2].
void Basis(const double (&x)[kPccChannels], double (&phi)[kPccTerms]) {
  phi[0] = 1;
  phi[1] = x[0];
  phi[2] = x[1];
  phi[3] = x[2];
  phi[4] = x[0] * x[0];
  phi[5] = x[1] * x[1];
  phi[6] = x[2] * x[2];
  phi[7] = x[0] * x[1];
  phi[8] = x[1] * x[2];
  phi[9] = x[0] * x[2];
  phi[10] = x[0] * x[1] * x[2];
}

double Channel(const double (&coeff)[kPccTerms], const double (&phi)[kPccTerms]) {
  double sum = 0;
  for (int k = 0; k < kPccTerms; ++k) sum += coeff[k] * phi[k];
  return sum;
}

}  // namespace

PCCAssimilate::Moments QuadratureMoments(const pcc_coeff_data& left, const pcc_coeff_data& right) {
  double sums[kPccChannels][kPccTerms] = {};
  for (int a = 0; a < kPoints; ++a) {
    for (int b = 0; b < kPoints; ++b) {
      for (int c = 0; c < kPoints; ++c) {
        const double x[kPccChannels] = {kNodes[a], kNodes[b], kNodes[c]};
        const double weight = kWeights[a] * kWeights[b] * kWeights[c];
        double phi[kPccTerms];
        Basis(x, phi);
        double y[kPccChannels];
        for (int ch = 0; ch < kPccChannels; ++ch) y[ch] = Channel(left.coeff[ch], phi);
        double psi[kPccTerms];
        // y is not clamped to [0, 1]. Its product term reaches degree 6 in one variable, and phi
        // adds 2 more below, hence degree 8.
        Basis(y, psi);
        for (int ch = 0; ch < kPccChannels; ++ch) {
          const double weighted = weight * Channel(right.coeff[ch], psi);
          for (int k = 0; k < kPccTerms; ++k) sums[ch][k] += weighted * phi[k];
        }
      }
    }
  }
  PCCAssimilate::Moments moments;
  for (int ch = 0; ch < kPccChannels; ++ch) {
    // The indices swap here: sums is channel first, moments term first.
    for (int k = 0; k < kPccTerms; ++k) moments(k, ch) = sums[ch][k];
  }
  return moments;
}

int QuadratureAssimilatePair(const pcc_coeff_data& left, const pcc_coeff_data& right,
                             pcc_coeff_data& out) {
  PCCAssimilate::SolveNormalEquations(QuadratureMoments(left, right), out);
  return 0;
}

}  // namespace pcc_bench
