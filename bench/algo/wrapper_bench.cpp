// Per-call time of each wrapper operation on the host's road: payload
// unpacking, both locks, the inner checks and the algorithm.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "gamut_merge.h"
#include "kiv/generic_payload.h"
#include "vorn_algo_intf.h"
#include "vorn_data_structs.h"

namespace {

// The library's info lines are off (log level 0, as in every benchmark);
// an error line would print, and would mean the benchmark is broken.
struct Road {
  // Member initialisers run before the constructor body, so the wrapper exists when Init is called
  // on it. Its destructor also shuts down and deletes the inner object.
  std::unique_ptr<vorn::VornAlgoIntf> wrapper{GetVornAlgoIntf()};
  Road() { wrapper->Init(); }
};

// Builds the wrapper and both payloads once, outside the timed loop. Every iteration reuses the
// same request and overwrites the same reply.
template <typename Request, typename Reply>
void RunOperation(benchmark::State& state, vorn::VornAlgoOps op, Request& request, Reply& reply) {
  Road road;
  kiv::GenericPayload in, out;
  // The element count has to be 1, because the wrapper's handlers refuse any other.
  in.Describe(sizeof(Request), &request, 1, false);
  out.Describe(sizeof(Reply), &reply, 1, false);
  for (auto _ : state) {
    // Keeps the returned status alive, while ClobberMemory makes the writes to the reply count as
    // observable, so the compiler cannot drop the work.
    benchmark::DoNotOptimize(road.wrapper->ProcessOps(op, in, &out));
    benchmark::ClobberMemory();
  }
}

void BM_WrapperPccMerge(benchmark::State& state) {
  auto request = std::make_unique<vorn::pcc_merge_input>();
  auto reply = std::make_unique<vorn::pcc_merge_output>();
  // The inner object's VersionCheck compares each version word with its struct's size; a mismatch
  // would time a refusal instead of the merge.
  request->version = sizeof(*request);
  reply->version = sizeof(*reply);
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 11; ++k) {
      // Gives varied coefficients of both signs: left[2][10] is 0.33 - 0.04 = 0.29, right[0][10]
      // is 0.05 - 0.10 = -0.05.
      request->pcc_left.coeff[c][k] = 0.03 * (k + 1) - 0.02 * c;
      request->pcc_right.coeff[c][k] = 0.05 * (c + 1) - 0.01 * k;
    }
  }
  RunOperation(state, vorn::kAlgoOpPccMerge, *request, *reply);
}

void BM_WrapperGamutMerge(benchmark::State& state) {
  auto request = std::make_unique<vorn::gamut_merge_input>();
  auto reply = std::make_unique<vorn::gamut_merge_output>();
  request->version = sizeof(*request);
  reply->version = sizeof(*reply);
  GamutMerge::Lut3D(2.2f, &request->gamut_info_left, 12);
  GamutMerge::Lut3D(1.0f / 2.2f, &request->gamut_info_right, 12);
  RunOperation(state, vorn::kAlgoOpGamutMerge, *request, *reply);
  // Counts grid entries, not calls, so the reported rate is entries per second.
  state.SetItemsProcessed(state.iterations() * kLut3DEntries);
}

void BM_WrapperGamutInterpolate(benchmark::State& state) {
  auto request = std::make_unique<vorn::gamut_interpolate_input>();
  auto reply = std::make_unique<vorn::gamut_merge_output>();
  request->version = sizeof(*request);
  reply->version = sizeof(*reply);
  GamutMerge::Lut3D(1.0f, &request->gamut_info_left, 12);
  GamutMerge::Lut3D(2.2f, &request->gamut_info_right, 12);
  // A weight inside [0, 1], so the call blends the two LUTs and does not extrapolate.
  request->weight = 0.25;
  RunOperation(state, vorn::kAlgoOpGamutInterpolate, *request, *reply);
  state.SetItemsProcessed(state.iterations() * kLut3DEntries);
}

}  // namespace

BENCHMARK(BM_WrapperPccMerge);
BENCHMARK(BM_WrapperGamutMerge);
BENCHMARK(BM_WrapperGamutInterpolate);
BENCHMARK_MAIN();
