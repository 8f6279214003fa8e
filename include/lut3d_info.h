#ifndef LUT3D_INFO_H_
#define LUT3D_INFO_H_

#include <cstddef>
#include <cstdint>

// Grid points per axis, entry capacity and the largest code value the merge
// can use as a table index (its tables have one slot for each of 0 … 4,096).
constexpr int kLut3DGridSize = 17;
constexpr int kLut3DEntries = kLut3DGridSize * kLut3DGridSize * kLut3DGridSize;
constexpr std::uint32_t kLut3DValueLimit = 4096;

// One node: its input coordinates (grid values) and its output code values.
struct lut3d_entry {
  std::uint32_t in_r;
  std::uint32_t in_g;
  std::uint32_t in_b;
  std::uint32_t out_r;
  std::uint32_t out_g;
  std::uint32_t out_b;
};

// One 17 × 17 × 17 LUT in the host's memory format: u32 words only, no gaps,
// so that two records sit back to back after a request's version word. The
// grid values are the in_r of entries 0 … 16.
struct lut3d_info {
  std::uint32_t header[3];
  std::uint32_t num_entries;
  lut3d_entry entries[kLut3DEntries];
};

static_assert(kLut3DEntries == 4913, "17 cubed");
static_assert(sizeof(lut3d_entry) == 24, "lut3d_entry is six u32 words");
static_assert(sizeof(lut3d_info) == 117928, "lut3d_info is 16 + 4,913 × 24 bytes");
static_assert(alignof(lut3d_info) == 4, "lut3d_info is 4-byte aligned");
static_assert(offsetof(lut3d_info, num_entries) == 12, "num_entries at byte 12");
static_assert(offsetof(lut3d_info, entries) == 16, "entry 0 at byte 16");
static_assert(offsetof(lut3d_info, entries) + 4912 * sizeof(lut3d_entry) == 117904,
              "entry 4,912 at byte 117,904");

#endif  // LUT3D_INFO_H_
