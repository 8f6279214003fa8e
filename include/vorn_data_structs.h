#ifndef VORN_DATA_STRUCTS_H_
#define VORN_DATA_STRUCTS_H_

#include <cstddef>
#include <cstdint>

#include "lut3d_info.h"
#include "pcc_coeff_data.h"

namespace vorn {

// The request and reply structs of the three operations, in the host's byte
// layout. Each begins with a version word equal to its own size, which the
// host writes into the reply too before a request. Reserved words are never
// read or written.

struct alignas(8) pcc_merge_input {
  std::uint32_t version;  // 552
  std::uint32_t reserved;
  pcc_coeff_data pcc_left;   // applied first
  pcc_coeff_data pcc_right;  // applied second
};

struct alignas(8) pcc_merge_output {
  std::uint32_t version;  // 280
  std::uint32_t reserved;
  pcc_coeff_data pcc_out;
};

struct gamut_merge_input {
  std::uint32_t version;        // 235,860
  lut3d_info gamut_info_left;   // applied first
  lut3d_info gamut_info_right;  // applied second
};

struct alignas(8) gamut_interpolate_input {
  std::uint32_t version;        // 235,872
  lut3d_info gamut_info_left;   // weight 0 yields its outputs
  lut3d_info gamut_info_right;  // weight 1 yields its outputs
  std::uint32_t reserved;
  alignas(8) double weight;
};

struct gamut_merge_output {
  std::uint32_t version;  // 117,932
  lut3d_info gamut_info_out;
};

static_assert(sizeof(pcc_merge_input) == 552, "pcc_merge_input is 552 bytes");
static_assert(alignof(pcc_merge_input) == 8, "pcc_merge_input is 8-byte aligned");
static_assert(offsetof(pcc_merge_input, pcc_left) == 8, "pcc_left at byte 8");
static_assert(offsetof(pcc_merge_input, pcc_right) == 280, "pcc_right at byte 280");

static_assert(sizeof(pcc_merge_output) == 280, "pcc_merge_output is 280 bytes");
static_assert(alignof(pcc_merge_output) == 8, "pcc_merge_output is 8-byte aligned");
static_assert(offsetof(pcc_merge_output, pcc_out) == 8, "pcc_out at byte 8");

static_assert(sizeof(gamut_merge_input) == 235860, "gamut_merge_input is 235,860 bytes");
static_assert(alignof(gamut_merge_input) == 4, "gamut_merge_input is 4-byte aligned");
static_assert(offsetof(gamut_merge_input, gamut_info_left) == 4, "left LUT at byte 4");
static_assert(offsetof(gamut_merge_input, gamut_info_right) == 117932, "right LUT at byte 117,932");

static_assert(sizeof(gamut_interpolate_input) == 235872,
              "gamut_interpolate_input is 235,872 bytes");
static_assert(alignof(gamut_interpolate_input) == 8, "gamut_interpolate_input is 8-byte aligned");
static_assert(offsetof(gamut_interpolate_input, gamut_info_left) == 4, "left LUT at byte 4");
static_assert(offsetof(gamut_interpolate_input, gamut_info_right) == 117932,
              "right LUT at byte 117,932");
static_assert(offsetof(gamut_interpolate_input, reserved) == 235860, "reserved at byte 235,860");
static_assert(offsetof(gamut_interpolate_input, weight) == 235864, "weight at byte 235,864");

static_assert(sizeof(gamut_merge_output) == 117932, "gamut_merge_output is 117,932 bytes");
static_assert(alignof(gamut_merge_output) == 4, "gamut_merge_output is 4-byte aligned");
static_assert(offsetof(gamut_merge_output, gamut_info_out) == 4, "result LUT at byte 4");

}  // namespace vorn

#endif  // VORN_DATA_STRUCTS_H_
