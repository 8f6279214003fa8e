// A host of libvorn-algo, as the display stack drives it: it loads the
// library at run time, finds the factory by its plain name, and sends the
// three operations on data a person can check by hand.
//
//   example_host [path/to/libvorn-algo.so]
//
// The library's log lines go to stderr through the log stand-in; set the log
// level for one run with PROP_VENDOR_DISPLAY_YATLOGLEVEL=0, 1 or 2.
#include <dlfcn.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/debug_handler.h"
#include "kiv/generic_payload.h"
#include "lut3d_info.h"
#include "pcc_coeff_data.h"
#include "vorn_algo_intf.h"
#include "vorn_codes.h"
#include "vorn_data_structs.h"

namespace {

using IntfFactory = vorn::VornAlgoIntf* (*)();
using LutBuilder = int (*)(float gamma, lut3d_info* lut, unsigned short bit_depth);

// GamutMerge::Lut3D(float, lut3d_info*, unsigned short) under its C++ name:
// the library exports it, and a host that loads the library at run time
// finds it like any other symbol.
constexpr char kLutBuilderSymbol[] = "_ZN10GamutMerge5Lut3DEfP10lut3d_infot";

constexpr unsigned short kBitDepth = 12;
constexpr double kCodeMax = 4095.0;  // the top of the 12-bit grid

// The basis terms of a PCC set, in storage order; x1, x2, x3 are r, g, b.
constexpr const char* kTermNames[kPccTerms] = {"1",   "r",  "g",  "b",  "r^2", "g^2",
                                               "b^2", "rg", "gb", "rb", "rgb"};
constexpr char kChannelNames[kPccChannels] = {'R', 'G', 'B'};

// The channel mix of the PCC example: each output keeps 0.8 of its own
// channel and takes 0.1 of each other one.
constexpr double kMix[kPccChannels][kPccChannels] = {
    {0.8, 0.1, 0.1}, {0.1, 0.8, 0.1}, {0.1, 0.1, 0.8}};
// The per-channel curve: c -> 0.6 c + 0.4 c^2.
constexpr double kCurveLinear = 0.6;
constexpr double kCurveSquare = 0.4;

// How far the merge's 8-decimal Cholesky factors let a result stray from the
// exact least-squares fit, as a share of the channel's largest coefficient.
constexpr double kFactorRounding = 1e-5;

constexpr int TermOfChannel(int c) { return 1 + c; }
constexpr int TermOfSquare(int c) { return 4 + c; }

constexpr int EntryOf(int r, int g, int b) { return (b * kLut3DGridSize + g) * kLut3DGridSize + r; }

// The host's side of one operation: a request and a reply payload that own
// one element each, the reply's version preset as the library requires.
template <typename Request, typename Reply>
struct Exchange {
  kiv::GenericPayload in;
  kiv::GenericPayload out;
  Request* request = nullptr;
  Reply* reply = nullptr;

  Exchange() {
    in.CreatePayload(request, 1);
    out.CreatePayload(reply, 1);
    request->version = sizeof(Request);
    reply->version = sizeof(Reply);
  }
};

// Below the table's last digit a value shows as 0, not as "-0.0000".
double Shown(double value) { return std::fabs(value) < 0.00005 ? 0.0 : value; }

void PrintSet(const char* title, const pcc_coeff_data& set) {
  std::printf("  %s\n     ", title);
  for (const char* name : kTermNames) std::printf("%8s", name);
  std::printf("\n");
  for (int c = 0; c < kPccChannels; ++c) {
    std::printf("    %c", kChannelNames[c]);
    for (int k = 0; k < kPccTerms; ++k) std::printf("%8.4f", Shown(set.coeff[c][k]));
    std::printf("\n");
  }
}

void PccMerge(vorn::VornAlgoIntf& algo) {
  std::printf("\n1. PCC merge: a per-channel curve, then a channel mix\n");
  Exchange<vorn::pcc_merge_input, vorn::pcc_merge_output> x;
  pcc_coeff_data& curve = x.request->pcc_left;
  pcc_coeff_data& mix = x.request->pcc_right;
  for (int c = 0; c < kPccChannels; ++c) {
    curve.coeff[c][TermOfChannel(c)] = kCurveLinear;
    curve.coeff[c][TermOfSquare(c)] = kCurveSquare;
    for (int from = 0; from < kPccChannels; ++from)
      mix.coeff[c][TermOfChannel(from)] = kMix[c][from];
  }
  PrintSet("left, applied first (each channel c -> 0.6 c + 0.4 c^2):", curve);
  PrintSet("right, applied second (0.8 of the own channel, 0.1 of each other):", mix);

  const int status = algo.ProcessOps(vorn::kAlgoOpPccMerge, x.in, &x.out);
  std::printf("  ProcessOps(PCC merge): status %d\n", status);
  if (status != 0) return;
  PrintSet("merged set, the mix of the curves:", x.reply->pcc_out);

  // The composition is itself a PCC set (the mix of linear and square terms),
  // so the least-squares merge finds it: the mix weight times 0.6 on each
  // linear term, times 0.4 on each square term. The solve uses factors
  // rounded to 8 decimals, which move each coefficient by up to about 1e-5
  // of its channel's largest coefficient: that is the yardstick.
  double worst_share = 0.0, worst_difference = 0.0, worst_largest = 0.0;
  int worst_channel = 0;
  for (int c = 0; c < kPccChannels; ++c) {
    double difference = 0.0, largest = 0.0;
    for (int k = 0; k < kPccTerms; ++k) {
      double exact = 0.0;
      for (int from = 0; from < kPccChannels; ++from) {
        if (k == TermOfChannel(from)) exact = kMix[c][from] * kCurveLinear;
        if (k == TermOfSquare(from)) exact = kMix[c][from] * kCurveSquare;
      }
      difference = std::fmax(difference, std::fabs(x.reply->pcc_out.coeff[c][k] - exact));
      largest = std::fmax(largest, std::fabs(exact));
    }
    const double share = difference / (kFactorRounding * largest);
    if (share > worst_share) {
      worst_share = share;
      worst_difference = difference;
      worst_largest = largest;
      worst_channel = c;
    }
  }
  std::printf(
      "  largest difference from the exact composition: %.3g in channel %c, %.2f of the "
      "yardstick\n",
      worst_difference, kChannelNames[worst_channel], worst_share);
  std::printf(
      "  (yardstick: the 8-decimal Cholesky factors move a result by about %g x the channel's "
      "largest\n"
      "  coefficient, here %g x %.2f = %.2g)\n",
      kFactorRounding, kFactorRounding, worst_largest, kFactorRounding * worst_largest);
}

// Requests whose two LUTs are the power laws of gamma 2.2 (left, applied
// first) and 1/2.2 (right): together, close to the identity.
template <typename Request>
bool FillGammaPair(LutBuilder build_lut, Request& request) {
  return build_lut(2.2f, &request.gamut_info_left, kBitDepth) == 0 &&
         build_lut(1.0f / 2.2f, &request.gamut_info_right, kBitDepth) == 0;
}

void PrintEntry(const char* label, const lut3d_entry& e) {
  std::printf("  %-18s in (%4u, %4u, %4u) -> out (%4u, %4u, %4u)\n", label, e.in_r, e.in_g, e.in_b,
              e.out_r, e.out_g, e.out_b);
}

// A few nodes to look at: black, two greys, white, a dark red-heavy colour.
struct Node {
  const char* label;
  int r, g, b;
};
constexpr Node kShownNodes[] = {
    {"black", 0, 0, 0},    {"dark grey", 2, 2, 2}, {"mid grey", 8, 8, 8},
    {"white", 16, 16, 16}, {"dark red", 4, 1, 0},
};

void GamutMergeExample(vorn::VornAlgoIntf& algo, LutBuilder build_lut) {
  std::printf("\n2. Gamut merge: the gamma-2.2 LUT, then the gamma-1/2.2 LUT (12-bit grid)\n");
  Exchange<vorn::gamut_merge_input, vorn::gamut_merge_output> x;
  if (!FillGammaPair(build_lut, *x.request)) {
    std::printf("  GamutMerge::Lut3D refused to build the LUTs\n");
    return;
  }
  const int status = algo.ProcessOps(vorn::kAlgoOpGamutMerge, x.in, &x.out);
  std::printf("  ProcessOps(gamut merge): status %d\n", status);
  if (status != 0) return;
  std::printf("  %-18s %-18s    %-18s    %s\n", "node", "input", "after the 2.2 LUT", "after both");
  for (const Node& n : kShownNodes) {
    const int i = EntryOf(n.r, n.g, n.b);
    const lut3d_entry& a = x.request->gamut_info_left.entries[i];
    const lut3d_entry& ab = x.reply->gamut_info_out.entries[i];
    std::printf("  %-18s (%4u, %4u, %4u) -> (%4u, %4u, %4u) -> (%4u, %4u, %4u)\n", n.label, a.in_r,
                a.in_g, a.in_b, a.out_r, a.out_g, a.out_b, ab.out_r, ab.out_g, ab.out_b);
  }
  // How close the composition is to the identity: the right LUT is
  // interpolated between its nodes, so the steep dark end differs most.
  std::int64_t largest = 0, total = 0;
  int worst = 0;
  const lut3d_info& out = x.reply->gamut_info_out;
  for (int i = 0; i < static_cast<int>(out.num_entries); ++i) {
    const lut3d_entry& e = out.entries[i];
    // In a type signed and wider than the codes on 32- and 64-bit targets
    // alike: long is only as wide as the unsigned codes on 32-bit ARM.
    const std::int64_t d[3] = {std::abs(std::int64_t{e.out_r} - e.in_r),
                               std::abs(std::int64_t{e.out_g} - e.in_g),
                               std::abs(std::int64_t{e.out_b} - e.in_b)};
    for (std::int64_t v : d) {
      total += v;
      if (v > largest) {
        largest = v;
        worst = i;
      }
    }
  }
  std::printf("  distance from the identity over %u entries: mean %.2f codes, largest %" PRId64
              " codes (of %.0f)\n",
              out.num_entries, static_cast<double>(total) / (3.0 * out.num_entries), largest,
              kCodeMax);
  PrintEntry("the largest:", out.entries[worst]);
}

void BlendExample(vorn::VornAlgoIntf& algo, LutBuilder build_lut) {
  constexpr double kWeight = 0.25;
  std::printf(
      "\n3. Blend at weight %.2f: 0.75 x (gamma-2.2 LUT) + 0.25 x (gamma-1/2.2 LUT), truncated\n",
      kWeight);
  Exchange<vorn::gamut_interpolate_input, vorn::gamut_merge_output> x;
  if (!FillGammaPair(build_lut, *x.request)) return;
  x.request->weight = kWeight;
  const int status = algo.ProcessOps(vorn::kAlgoOpGamutInterpolate, x.in, &x.out);
  std::printf("  ProcessOps(gamut interpolate): status %d\n", status);
  if (status != 0) return;
  std::printf("  %-18s %-8s %-8s %s\n", "red channel at", "left", "right", "blend");
  for (const Node& n : kShownNodes) {
    const int i = EntryOf(n.r, n.g, n.b);
    std::printf("  %-18s %-8u %-8u %u\n", n.label, x.request->gamut_info_left.entries[i].out_r,
                x.request->gamut_info_right.entries[i].out_r,
                x.reply->gamut_info_out.entries[i].out_r);
  }
}

int SetValidation(vorn::VornAlgoIntf& algo, bool on) {
  kiv::GenericPayload payload;
  bool* value = nullptr;
  payload.CreatePayload(value, 1);
  *value = on;
  return algo.SetParameter(vorn::kParamGamutValidation, payload);
}

void ValidationExample(vorn::VornAlgoIntf& algo, LutBuilder build_lut) {
  std::printf(
      "\n4. Gamut validation on, and a malformed left LUT (one node's green input off the grid)\n");
  std::printf("  SetParameter(gamut validation, on): status %d\n", SetValidation(algo, true));
  Exchange<vorn::gamut_merge_input, vorn::gamut_merge_output> x;
  if (!FillGammaPair(build_lut, *x.request)) return;
  x.request->gamut_info_left.entries[kLut3DEntries - 1].in_g = 4094;  // the grid has 3840 and 4095
  const auto before = std::make_unique<vorn::gamut_merge_output>(*x.reply);
  const int status = algo.ProcessOps(vorn::kAlgoOpGamutMerge, x.in, &x.out);
  std::printf("  ProcessOps(gamut merge): status %d (refused; the log lines above say why)\n",
              status);
  std::printf("  reply untouched: %s\n",
              std::memcmp(before.get(), x.reply, sizeof(*x.reply)) == 0 ? "yes" : "no");
  std::printf("  SetParameter(gamut validation, off): status %d\n", SetValidation(algo, false));
}

}  // namespace

int main(int argc, char** argv) {
  // The log stand-in writes to stderr; line buffering keeps this program's
  // own lines in order with it when both go to one pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf(
      "Legend: \"I/KIV:\" and \"E/KIV:\" are the library's info and error lines, printed by the "
      "log stand-in.\n"
      "        \"[debug scope] >\" and \"<\" mark the library entering and leaving a scope, "
      "printed by this"
      " host's debug handler.\n\n");

  // The host's debug handler, which the library reports some texts to.
  display::StderrDebugHandler debug_handler;
  display::DebugHandler::debug_handler_ = &debug_handler;

  const char* path = argc > 1 ? argv[1] : VORN_ALGO_LIBRARY;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return EXIT_FAILURE;
  }
  auto factory = reinterpret_cast<IntfFactory>(dlsym(library, "GetVornAlgoIntf"));
  auto build_lut = reinterpret_cast<LutBuilder>(dlsym(library, kLutBuilderSymbol));
  if (!factory || !build_lut) {
    std::fprintf(stderr, "%s lacks an entry point: %s\n", path, dlerror());
    return EXIT_FAILURE;
  }
  std::printf("loaded %s\n", path);

  std::unique_ptr<vorn::VornAlgoIntf> algo(factory());
  std::printf("GetVornAlgoIntf: a wrapper at %p\n", static_cast<void*>(algo.get()));
  std::printf("Init: status %d\n", algo->Init());

  PccMerge(*algo);
  GamutMergeExample(*algo, build_lut);
  BlendExample(*algo, build_lut);
  ValidationExample(*algo, build_lut);

  std::printf("\nDeinit: status %d\n", algo->Deinit());
  algo.reset();  // through the virtual destructor, as a host does
  dlclose(library);
  display::DebugHandler::debug_handler_ = nullptr;
  return EXIT_SUCCESS;
}
