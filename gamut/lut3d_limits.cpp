/*
 * Decides whether two LUT records can go into the tetrahedral merge, whose tables are indexed
 * directly by code values. The checks run from cheap to costly: the count of `right`, its 17 grid
 * values, then the merged entries of both records. Each failing check writes its own error line
 * and ends the run, so a refused pair gives one message. Nothing is modified, and no state is kept
 * between calls.
 */
#include "gamut/lut3d_limits.h"

#include <algorithm>
#include <cstdint>

#include "gamut/gamut_log.h"
#include "lut3d_info.h"

namespace {

constexpr char kFunction[] = "MapOutputs";
// Fixed numbers printed in the messages' line field; they do not follow the position of the code.
constexpr int kCountLine = 262;
constexpr int kGridValueLine = 265;
constexpr int kGridOrderLine = 268;
constexpr int kRightInputLine = 272;
constexpr int kLeftOutputLine = 276;

std::uint32_t LargestOf(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return std::max(a, std::max(b, c));
}

bool CountWithinCapacity(const lut3d_info& right) {
  // The comparison is unsigned, so a count such as 0xFFFFFFFF is refused here instead of turning
  // negative in the later cast to int.
  if (right.num_entries <= static_cast<std::uint32_t>(kLut3DEntries)) return true;
  vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid right num_entries %u, above the capacity %d",
                 gamut::kLogClass, kFunction, kCountLine, right.num_entries, kLut3DEntries);
  return false;
}

bool GridWithinLimits(const lut3d_info& right) {
  // All 17 grid entries are read whatever the count is, so even an empty `right` must carry a
  // valid grid.
  for (int k = 0; k < kLut3DGridSize; ++k) {
    const std::uint32_t value = right.entries[k].in_r;
    if (value > kLut3DValueLimit) {
      vorn::WriteLog(vorn::kLogError,
                     "%s::%s():%d Invalid validValues[%d] = %u, above the limit %u",
                     gamut::kLogClass, kFunction, kGridValueLine, k, value, kLut3DValueLimit);
      return false;
    }
  }
  // v[0] is not an upper bound of any interval walk, so only v[1] … v[16] must not fall.
  for (int k = 2; k < kLut3DGridSize; ++k) {
    const std::uint32_t value = right.entries[k].in_r;
    const std::uint32_t below = right.entries[k - 1].in_r;
    // Equal neighbours pass: 128 after 128 is accepted, 127 after 128 is not.
    if (value < below) {
      vorn::WriteLog(vorn::kLogError,
                     "%s::%s():%d Invalid validValues[%d] = %u, below validValues[%d] = %u",
                     gamut::kLogClass, kFunction, kGridOrderLine, k, value, k - 1, below);
      return false;
    }
  }
  return true;
}

std::uint32_t LargestInput(const lut3d_entry& e) { return LargestOf(e.in_r, e.in_g, e.in_b); }
std::uint32_t LargestOutput(const lut3d_entry& e) { return LargestOf(e.out_r, e.out_g, e.out_b); }

// Names the first entry beyond the limit; called only when there is one.
__attribute__((noinline, cold)) void ReportEntryBeyondLimit(const lut3d_info& left,
                                                            const lut3d_info& right, int count) {
  // Every input of `right` is searched before any output of `left`, so a bad input at entry 900 is
  // named ahead of a bad output at entry 0.
  for (int i = 0; i < count; ++i) {
    const lut3d_entry& e = right.entries[i];
    if (LargestInput(e) > kLut3DValueLimit) {
      vorn::WriteLog(vorn::kLogError,
                     "%s::%s():%d Invalid right entries[%d] input (%u, %u, %u), above the limit %u",
                     gamut::kLogClass, kFunction, kRightInputLine, i, e.in_r, e.in_g, e.in_b,
                     kLut3DValueLimit);
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    const lut3d_entry& e = left.entries[i];
    if (LargestOutput(e) > kLut3DValueLimit) {
      vorn::WriteLog(vorn::kLogError,
                     "%s::%s():%d Invalid left entries[%d] output (%u, %u, %u), above the limit %u",
                     gamut::kLogClass, kFunction, kLeftOutputLine, i, e.out_r, e.out_g, e.out_b,
                     kLut3DValueLimit);
      return;
    }
  }
}

// One pass without early exit over the values the merge will use as table
// indexes: the input coordinates of `right` and the outputs of `left`.
bool EntriesWithinLimit(const lut3d_info& left, const lut3d_info& right, int count) {
  std::uint32_t largest = 0;
  for (int i = 0; i < count; ++i) {
    // Folding everything into one maximum leaves a single comparison after the loop; which entry
    // was at fault is lost, hence the second search on failure. With no entries the maximum stays
    // 0 and passes.
    largest = LargestOf(largest, LargestInput(right.entries[i]), LargestOutput(left.entries[i]));
  }
  if (largest <= kLut3DValueLimit) return true;
  ReportEntryBeyondLimit(left, right, count);
  return false;
}

}  // namespace

namespace gamut {

bool MergeInputsWithinLimits(const lut3d_info& left, const lut3d_info& right) {
  // The count must be checked first: it bounds the entry loops over both records and makes the
  // cast below exact.
  if (!CountWithinCapacity(right) || !GridWithinLimits(right)) return false;
  const int count = static_cast<int>(right.num_entries);
  return EntriesWithinLimit(left, right, count);
}

}  // namespace gamut
