// Time per call of the PCC entry points on random sets, beside the same pair
// merge with the moments taken by 125-point Gauss–Legendre quadrature, and
// the heap allocations of one call (counter allocs_per_call), counted by the
// tests' heap watch. After the table the program prints the quadrature pair
// merge's time over AssimilatePair's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench/pcc/quadrature_baseline.h"
#include "bench/peer_ratio.h"
#include "pcc_assimilate.h"
#include "tests/support/heap_watch.h"

namespace {

// A pool of seeded sets with coefficients evenly in [−1, 1], cycled through
// so that no call sees the same operands as the one before.
constexpr int kPoolSize = 64;

std::vector<pcc_coeff_data> RandomPool(std::uint32_t seed) {
  std::mt19937_64 next(seed);
  std::uniform_real_distribution<double> draw(-1.0, 1.0);
  std::vector<pcc_coeff_data> pool(kPoolSize);
  for (pcc_coeff_data& set : pool) {
    std::memset(&set, 0, sizeof set);
    for (auto& channel : set.coeff) {
      for (double& c : channel) c = draw(next);
    }
  }
  return pool;
}

const std::vector<pcc_coeff_data>& Lefts() {
  static const std::vector<pcc_coeff_data> pool = RandomPool(1);
  return pool;
}
const std::vector<pcc_coeff_data>& Rights() {
  static const std::vector<pcc_coeff_data> pool = RandomPool(2);
  return pool;
}

// Runs `call(left, right)` over the pool, then once more under a heap watch
// to report its allocations. The watched call is outside the timing: while
// it watches, the watch takes a lock on every allocation.
template <typename Call>
void RunOnPool(benchmark::State& state, Call call) {
  const std::vector<pcc_coeff_data>& lefts = Lefts();
  const std::vector<pcc_coeff_data>& rights = Rights();
  int i = 0;
  for (auto _ : state) {
    call(lefts[i], rights[i]);
    i = (i + 1) % kPoolSize;
  }
  long allocations = 0;
  {
    const vorn_test::HeapWatch watch;
    call(lefts[i], rights[i]);
    allocations = watch.requests();
  }
  state.counters["allocs_per_call"] = static_cast<double>(allocations);
}

void BM_FillRHS(benchmark::State& state) {
  RunOnPool(state, [](const pcc_coeff_data& left, const pcc_coeff_data& right) {
    const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(left, right);
    benchmark::DoNotOptimize(moments.data[0]);
  });
}

void BM_QuadratureMoments(benchmark::State& state) {
  RunOnPool(state, [](const pcc_coeff_data& left, const pcc_coeff_data& right) {
    const PCCAssimilate::Moments moments = pcc_bench::QuadratureMoments(left, right);
    benchmark::DoNotOptimize(moments.data[0]);
  });
}

void BM_AssimilatePair(benchmark::State& state) {
  pcc_coeff_data out;
  RunOnPool(state, [&out](const pcc_coeff_data& left, const pcc_coeff_data& right) {
    PCCAssimilate::AssimilatePair(left, right, out);
    benchmark::DoNotOptimize(out);
  });
}

void BM_QuadratureAssimilatePair(benchmark::State& state) {
  pcc_coeff_data out;
  RunOnPool(state, [&out](const pcc_coeff_data& left, const pcc_coeff_data& right) {
    pcc_bench::QuadratureAssimilatePair(left, right, out);
    benchmark::DoNotOptimize(out);
  });
}

void BM_SolveNormalEquations(benchmark::State& state) {
  const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(Lefts()[0], Rights()[0]);
  pcc_coeff_data out;
  RunOnPool(state, [&](const pcc_coeff_data&, const pcc_coeff_data&) {
    PCCAssimilate::SolveNormalEquations(moments, out);
    benchmark::DoNotOptimize(out);
  });
}

void BM_AssimilateSet(benchmark::State& state) {
  const std::vector<pcc_coeff_data>& stages = Lefts();
  const double matrix[9] = {0.9, 0.05, 0.05, 0.1, 0.8, 0.1, 0.0, 0.2, 0.8};
  pcc_coeff_data out;
  RunOnPool(state, [&](const pcc_coeff_data& stage0, const pcc_coeff_data& stage1) {
    const pcc_coeff_data& stage2 = stages[(&stage0 - stages.data() + 7) % kPoolSize];
    PCCAssimilate::AssimilateSet(&stage0, &stage1, &stage2, matrix, 0.5, out);
    benchmark::DoNotOptimize(out);
  });
}

BENCHMARK(BM_FillRHS);
BENCHMARK(BM_QuadratureMoments);
BENCHMARK(BM_AssimilatePair);
BENCHMARK(BM_QuadratureAssimilatePair);
BENCHMARK(BM_SolveNormalEquations);
BENCHMARK(BM_AssimilateSet);

constexpr char kAllocationsNote[] =
    "allocs_per_call: global operator new calls of one call, counted after the timing.";

}  // namespace

int main(int argc, char** argv) {
  return vorn_bench::RunWithPeerRatios(argc, argv, {kAllocationsNote},
                                       {{"quadrature pair merge / AssimilatePair, per call",
                                         "BM_QuadratureAssimilatePair", "BM_AssimilatePair", 1.0}});
}
