#ifndef VORN_FUZZ_LUT_FIXTURE_H_
#define VORN_FUZZ_LUT_FIXTURE_H_

#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "gamut_merge.h"
#include "lut3d_info.h"

namespace vorn_fuzz {

// What FillLut started from, so a target can tell an untouched base.
struct LutOrigin {
  bool complete_grid;  // a power-law LUT that lists every node once
  int patches;         // words changed after that
};

// Fills `lut` from the input: a base (all zero bytes, or a power-law LUT on
// the 12- or 10-bit grid with a gamma from the input), then up to 255 words
// set anywhere in the record, num_entries included.
inline LutOrigin FillLut(FuzzInput& in, lut3d_info& lut) {
  constexpr std::uint32_t kWords = sizeof(lut3d_info) / sizeof(std::uint32_t);
  LutOrigin origin{false, 0};
  const std::uint8_t base = in.Read<std::uint8_t>();
  if (base % 4 == 0) {
    lut = lut3d_info{};
  } else {
    const float gamma = (base % 4 == 3) ? in.Read<float>() : (base % 4 == 1 ? 1.0f : 2.2f);
    const unsigned short depth = (base & 0x80) ? 10 : 12;
    GamutMerge::Lut3D(gamma, &lut, depth);
    origin.complete_grid = true;
  }
  auto* words = reinterpret_cast<std::uint32_t*>(&lut);
  origin.patches = in.Read<std::uint8_t>();
  for (int i = 0; i < origin.patches; ++i) {
    const std::uint32_t word = in.Read<std::uint32_t>() % kWords;
    words[word] = in.Read<std::uint32_t>();
  }
  return origin;
}

}  // namespace vorn_fuzz

#endif  // VORN_FUZZ_LUT_FIXTURE_H_
