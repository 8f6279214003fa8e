// Time per call and per entry of the gamut entry points, and the same
// 4,913-point compositions evaluated through a LittleCMS float pipeline with
// one 17³ CLUT stage as the peer. After the table the program prints, per
// composition, LittleCMS's time per point over the merge's time per entry.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/peer_ratio.h"
#include "gamut_merge.h"
#include "lut3d_info.h"

namespace {

using Lut = std::unique_ptr<lut3d_info>;

constexpr double kTop12Bit = 4095.0;

Lut PowerLaw(float gamma) {
  Lut lut(new lut3d_info{});
  GamutMerge::Lut3D(gamma, lut.get(), 12);
  return lut;
}

// The 12-bit identity's nodes with seeded outputs anywhere in 0 … 4,095.
Lut RandomOutputs() {
  Lut lut = PowerLaw(1.0f);
  std::mt19937 next(1);
  std::uniform_int_distribution<std::uint32_t> code(0, 4095);
  for (lut3d_entry& e : lut->entries) {
    e.out_r = code(next);
    e.out_g = code(next);
    e.out_b = code(next);
  }
  return lut;
}

// One composition: `left` first, then `right`.
struct Composition {
  Lut left;
  Lut right;
};

Composition MakeComposition(int kind) {
  switch (kind) {
    case 0:
      return {PowerLaw(2.2f), PowerLaw(1.0f)};
    case 1:
      return {PowerLaw(1.0f), PowerLaw(2.2f)};
    default:
      return {RandomOutputs(), PowerLaw(2.2f)};
  }
}

const char* const kCompositionNames[] = {"gamma22_then_identity12", "identity12_then_gamma22",
                                         "random_then_gamma22"};

// per_entry: the CPU time of one call divided by the 4,913 entries of the
// 17³ grid that it computes (merge, blend, build) or checks; for the
// LittleCMS peer, the time per point it evaluates. The counter is the
// iteration-invariant rate of entries, inverted into seconds per entry.
void SetPerEntry(benchmark::State& state) {
  state.counters["per_entry"] = benchmark::Counter(
      kLut3DEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Lut3DMerge(benchmark::State& state) {
  Composition c = MakeComposition(static_cast<int>(state.range(0)));
  Lut out(new lut3d_info{});
  for (auto _ : state) {
    benchmark::DoNotOptimize(GamutMerge::Lut3DMerge(*c.left, *c.right, out.get()));
    benchmark::ClobberMemory();
  }
  state.SetLabel(kCompositionNames[state.range(0)]);
  SetPerEntry(state);
}
BENCHMARK(BM_Lut3DMerge)->DenseRange(0, 2);

// The same composition through LittleCMS: `right` becomes a float CLUT on the
// uniform 17-point grid of [0, 1]³ (first channel slowest, as LittleCMS
// orders it), each output of `left` is scaled to [0, 1], evaluated with
// cmsPipelineEvalFloat and rounded back to a code value.
class LittleCmsPeer {
 public:
  explicit LittleCmsPeer(const lut3d_info& right) {
    std::vector<cmsFloat32Number> table(kLut3DEntries * 3);
    for (int r = 0; r < kLut3DGridSize; ++r) {
      for (int g = 0; g < kLut3DGridSize; ++g) {
        for (int b = 0; b < kLut3DGridSize; ++b) {
          const lut3d_entry& node = right.entries[(b * kLut3DGridSize + g) * kLut3DGridSize + r];
          cmsFloat32Number* slot = &table[((r * kLut3DGridSize + g) * kLut3DGridSize + b) * 3];
          slot[0] = static_cast<cmsFloat32Number>(node.out_r / kTop12Bit);
          slot[1] = static_cast<cmsFloat32Number>(node.out_g / kTop12Bit);
          slot[2] = static_cast<cmsFloat32Number>(node.out_b / kTop12Bit);
        }
      }
    }
    pipeline_ = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(pipeline_, cmsAT_BEGIN,
                           cmsStageAllocCLutFloat(nullptr, kLut3DGridSize, 3, 3, table.data()));
  }
  ~LittleCmsPeer() { cmsPipelineFree(pipeline_); }
  LittleCmsPeer(const LittleCmsPeer&) = delete;
  LittleCmsPeer& operator=(const LittleCmsPeer&) = delete;

  void Compose(const lut3d_info& left, lut3d_info& out) const {
    constexpr float kScale = static_cast<float>(1.0 / kTop12Bit);
    for (int i = 0; i < kLut3DEntries; ++i) {
      const lut3d_entry& sample = left.entries[i];
      const cmsFloat32Number in[3] = {sample.out_r * kScale, sample.out_g * kScale,
                                      sample.out_b * kScale};
      cmsFloat32Number result[3];
      cmsPipelineEvalFloat(in, result, pipeline_);
      lut3d_entry& e = out.entries[i];
      e.in_r = sample.in_r;
      e.in_g = sample.in_g;
      e.in_b = sample.in_b;
      e.out_r = static_cast<std::uint32_t>(std::lround(result[0] * kTop12Bit));
      e.out_g = static_cast<std::uint32_t>(std::lround(result[1] * kTop12Bit));
      e.out_b = static_cast<std::uint32_t>(std::lround(result[2] * kTop12Bit));
    }
    out.num_entries = kLut3DEntries;
  }

 private:
  cmsPipeline* pipeline_;
};

void BM_LittleCmsFloatClut(benchmark::State& state) {
  Composition c = MakeComposition(static_cast<int>(state.range(0)));
  const LittleCmsPeer peer(*c.right);
  Lut out(new lut3d_info{});
  for (auto _ : state) {
    peer.Compose(*c.left, *out);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kCompositionNames[state.range(0)]);
  SetPerEntry(state);
}
BENCHMARK(BM_LittleCmsFloatClut)->DenseRange(0, 2);

void BM_Lut3DInterpolate(benchmark::State& state) {
  Lut left = PowerLaw(1.0f);
  Lut right = PowerLaw(2.2f);
  Lut out(new lut3d_info{});
  for (auto _ : state) {
    benchmark::DoNotOptimize(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.25));
    benchmark::ClobberMemory();
  }
  SetPerEntry(state);
}
BENCHMARK(BM_Lut3DInterpolate);

void BM_CheckLut3D(benchmark::State& state) {
  Lut lut = PowerLaw(2.2f);
  for (auto _ : state) benchmark::DoNotOptimize(GamutMerge::CheckLut3D(*lut));
  SetPerEntry(state);
}
BENCHMARK(BM_CheckLut3D);

void BM_Lut3D(benchmark::State& state) {
  Lut lut(new lut3d_info{});
  for (auto _ : state) {
    benchmark::DoNotOptimize(GamutMerge::Lut3D(2.2f, lut.get(), 12));
    benchmark::ClobberMemory();
  }
  SetPerEntry(state);
}
BENCHMARK(BM_Lut3D);

constexpr char kPerEntryNote[] =
    "per_entry: the CPU time of one call divided by the 4,913 entries of the 17x17x17 grid that "
    "it\n"
    "           computes or checks (for BM_LittleCmsFloatClut: by the 4,913 points it evaluates).";

}  // namespace

int main(int argc, char** argv) {
  const double entries = kLut3DEntries;
  return vorn_bench::RunWithPeerRatios(
      argc, argv, {kPerEntryNote},
      {{"LittleCMS per point / merge per entry, gamma22_then_identity12", "BM_LittleCmsFloatClut/0",
        "BM_Lut3DMerge/0", entries},
       {"LittleCMS per point / merge per entry, identity12_then_gamma22", "BM_LittleCmsFloatClut/1",
        "BM_Lut3DMerge/1", entries},
       {"LittleCMS per point / merge per entry, random_then_gamma22", "BM_LittleCmsFloatClut/2",
        "BM_Lut3DMerge/2", entries}});
}
