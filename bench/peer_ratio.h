#ifndef BENCH_PEER_RATIO_H_
#define BENCH_PEER_RATIO_H_

#include <vector>

// The main of a peer benchmark: it runs the benchmarks the flags select as
// BENCHMARK_MAIN does, and after the tables prints what the peer is measured
// for, the ratio of its CPU time to the library's, from the same run.
namespace vorn_bench {

// The CPU time per call of `peer` over that of `ours` (full benchmark names,
// as the table shows them), each divided by `items_per_call` so that the two
// times printed beside the ratio are per item (per entry, per point).
struct PeerRatio {
  const char* what;
  const char* peer;
  const char* ours;
  double items_per_call;
};

// `notes` are printed, one a line, before the ratios. Returns main's status.
int RunWithPeerRatios(int argc, char** argv, const std::vector<const char*>& notes,
                      const std::vector<PeerRatio>& ratios);

}  // namespace vorn_bench

#endif  // BENCH_PEER_RATIO_H_
