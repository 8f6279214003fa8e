#include "gamut/lut3d_blend.h"

#include <cmath>
#include <cstdint>

#include "common/hot_kernel.h"
#include "display/debug_handler.h"
#include "gamut/code_value.h"
#include "gamut/gamut_log.h"
#include "gamut_merge.h"
#include "lut3d_info.h"
#include "vorn_status.h"

namespace {

constexpr char kFunction[] = "MapOutputs";
constexpr char kScopeFunction[] = "Lut3DInterpolate";
constexpr char kScopeExtra[] = "";
constexpr int kNullOutLine = 391;
constexpr int kCountMismatchLine = 399;
constexpr int kCapacityLine = 403;

// p = c·L is rounded on its own and weight·R enters the fused step unrounded:
// that order decides the integer whenever the blend lies on or within a few
// units in the last place of one (often, with decimal weights). Summing two
// rounded products, or L + weight·(R − L), gives other integers there.
__attribute__((always_inline)) inline std::uint32_t BlendChannel(std::uint32_t left,
                                                                 std::uint32_t right,
                                                                 double complement, double weight) {
  const double p = complement * static_cast<double>(left);
  return gamut::TruncateToCodeValue(std::fma(weight, static_cast<double>(right), p));
}

VORN_HOT_KERNEL void BlendEntries(const lut3d_info& left, const lut3d_info& right, int count,
                                  double weight, lut3d_info& out) noexcept {
  const double complement = 1.0 - weight;
  for (int i = 0; i < count; ++i) {
    const lut3d_entry& l = left.entries[i];
    const lut3d_entry& r = right.entries[i];
    // Everything is read before anything is written, so `out` may be either input.
    const std::uint32_t in_r = l.in_r;
    const std::uint32_t in_g = l.in_g;
    const std::uint32_t in_b = l.in_b;
    const std::uint32_t out_r = BlendChannel(l.out_r, r.out_r, complement, weight);
    const std::uint32_t out_g = BlendChannel(l.out_g, r.out_g, complement, weight);
    const std::uint32_t out_b = BlendChannel(l.out_b, r.out_b, complement, weight);
    lut3d_entry& result = out.entries[i];
    result.in_r = in_r;
    result.in_g = in_g;
    result.in_b = in_b;
    result.out_r = out_r;
    result.out_g = out_g;
    result.out_b = out_b;
  }
}

}  // namespace

namespace gamut {

int BlendLut3D(const lut3d_info& left, const lut3d_info& right, lut3d_info* out, double weight) {
  if (out == nullptr) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid out, a null record", kLogClass, kFunction,
                   kNullOutLine);
    return vorn::kStatusInvalid;
  }
  const std::uint32_t count = left.num_entries;
  if (count != right.num_entries) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d left %d and right %d gamut entries do not match",
                   kLogClass, kFunction, kCountMismatchLine, static_cast<int>(left.num_entries),
                   static_cast<int>(right.num_entries));
    return vorn::kStatusInvalid;
  }
  if (count > static_cast<std::uint32_t>(kLut3DEntries)) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid num_entries %u, above the capacity %d",
                   kLogClass, kFunction, kCapacityLine, count, kLut3DEntries);
    return vorn::kStatusInvalid;
  }
  BlendEntries(left, right, static_cast<int>(count), weight, *out);
  out->num_entries = count;
  return vorn::kStatusOk;
}

}  // namespace gamut

namespace GamutMerge {

void MapOutputs(lut3d_info& left, lut3d_info& right, lut3d_info* out, double weight) {
  gamut::BlendLut3D(left, right, out, weight);
}

int Lut3DInterpolate(lut3d_info& left, lut3d_info& right, lut3d_info* out, double weight) {
  // The handler pointer is read afresh for each call: the host may change it
  // between the two. A null one skips the call.
  if (display::DebugHandler* handler = display::DebugHandler::debug_handler_) {
    handler->ScopeEnter(gamut::kLogClass, kScopeFunction, kScopeExtra);
  }
  const int status = gamut::BlendLut3D(left, right, out, weight);
  if (display::DebugHandler* handler = display::DebugHandler::debug_handler_) {
    handler->ScopeExit();
  }
  return status;
}

}  // namespace GamutMerge
