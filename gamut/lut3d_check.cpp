#include <cstdint>

#include "gamut/gamut_log.h"
#include "gamut_merge.h"
#include "lut3d_info.h"

namespace {

constexpr char kFunction[] = "CheckLut3D";
constexpr int kCountLine = 86;
constexpr int kGridLine = 100;
constexpr int kEntriesLine = 129;

// The grid padded to 32 values with copies of its top, for a search by
// halving in five fixed steps.
constexpr int kSearchSlots = 32;

struct SearchGrid {
  std::uint32_t value[kSearchSlots];
};

SearchGrid MakeSearchGrid(const std::uint32_t (&grid)[kLut3DGridSize]) {
  SearchGrid search;
  for (int k = 0; k < kSearchSlots; ++k) {
    search.value[k] = grid[k < kLut3DGridSize ? k : kLut3DGridSize - 1];
  }
  return search;
}

// The grid is strictly increasing when this is asked, so the last slot at or
// below `value` holds it if any does. Each step selects instead of
// branching, so the cost is the same whatever the order of the entries.
bool OnGrid(const SearchGrid& grid, std::uint32_t value) {
  int slot = 0;
  for (int half = kSearchSlots / 2; half > 0; half /= 2) {
    slot += grid.value[slot + half] <= value ? half : 0;
  }
  return grid.value[slot] == value;
}

}  // namespace

namespace GamutMerge {

bool CheckLut3D(lut3d_info& lut) {
  // At least the 17 entries that carry the grid, and no more than the record
  // holds: a larger count would name entries beyond its end.
  const std::uint32_t count = lut.num_entries;
  if (count < static_cast<std::uint32_t>(kLut3DGridSize) ||
      count > static_cast<std::uint32_t>(kLut3DEntries)) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid num_entries is %d", gamut::kLogClass,
                   kFunction, kCountLine, static_cast<int>(count));
    return false;
  }

  std::uint32_t grid[kLut3DGridSize];
  for (int k = 0; k < kLut3DGridSize; ++k) grid[k] = lut.entries[k].in_r;
  for (int k = 1; k < kLut3DGridSize; ++k) {
    if (grid[k] <= grid[k - 1]) {
      vorn::WriteLog(vorn::kLogError,
                     "%s::%s():%d Invalid validValues[%d] = %d, validValues[%d] = %d",
                     gamut::kLogClass, kFunction, kGridLine, k, static_cast<int>(grid[k]), k - 1,
                     static_cast<int>(grid[k - 1]));
      return false;
    }
  }

  const SearchGrid search = MakeSearchGrid(grid);
  for (std::uint32_t i = 0; i < count; ++i) {
    const lut3d_entry& entry = lut.entries[i];
    // All three findings are made before any is judged: the message shows them together.
    const int r_valid = OnGrid(search, entry.in_r) ? 1 : 0;
    const int g_valid = OnGrid(search, entry.in_g) ? 1 : 0;
    const int b_valid = OnGrid(search, entry.in_b) ? 1 : 0;
    if (r_valid == 0 || g_valid == 0 || b_valid == 0) {
      vorn::WriteLog(vorn::kLogError, "%s::%s():%d rValid %d gValid %d bValid %d", gamut::kLogClass,
                     kFunction, kEntriesLine, r_valid, g_valid, b_valid);
      return false;
    }
  }
  return true;
}

}  // namespace GamutMerge
