#include <cmath>
#include <cstdint>

#include "gamut/code_value.h"
#include "gamut_merge.h"
#include "lut3d_info.h"

namespace {

// The builder's only failure status: an unknown bit depth or no record.
constexpr int kBuilderRefused = -1;

// k · 64 and k · 256 for k = 0 … 15, then the largest code itself, so the
// last interval is one code short of the others.
constexpr std::uint16_t kGrid10Bit[kLut3DGridSize] = {0,   64,  128, 192, 256, 320, 384, 448, 512,
                                                      576, 640, 704, 768, 832, 896, 960, 1023};
constexpr std::uint16_t kGrid12Bit[kLut3DGridSize] = {
    0, 256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};

struct PowerLawGrid {
  const std::uint16_t* values;
  double top;  // M, the grid's largest code
};

constexpr PowerLawGrid kPowerLaw10Bit = {kGrid10Bit, 1023.0};
constexpr PowerLawGrid kPowerLaw12Bit = {kGrid12Bit, 4095.0};

// M · (t/M)^e. The input is scaled by the reciprocal of M, not divided by M:
// that decides the last bit of x (576 and 832 on the 10-bit grid), and it
// makes x exactly 1 at the top, where pow gives 1 for every exponent.
std::uint32_t MapGridValue(std::uint16_t t, double scale, double exponent, double top) {
  const double x = static_cast<double>(t) * scale;
  const double p = std::pow(x, exponent);
  return gamut::RoundToCodeValue(p * top);
}

}  // namespace

namespace GamutMerge {

int Lut3D(float gamma, lut3d_info* lut, unsigned short bit_depth) {
  PowerLawGrid grid;
  if (bit_depth == 10) {
    grid = kPowerLaw10Bit;
  } else if (bit_depth == 12) {
    grid = kPowerLaw12Bit;
  } else {
    return kBuilderRefused;
  }
  if (lut == nullptr) return kBuilderRefused;

  // The exponent comes from the float widened to double: for 2.2f it is
  // 0.4545454446934474, not the double nearest 1/2.2.
  const double exponent = 1.0 / static_cast<double>(gamma);
  const double scale = 1.0 / grid.top;

  lut->header[0] = 0;
  lut->header[1] = 0;
  lut->header[2] = 1;
  lut->num_entries = kLut3DEntries;

  // Each channel maps through the same curve, so the 17 mapped values are
  // computed once; pow is deterministic, so this is the LUT that evaluating
  // every entry afresh would give.
  std::uint32_t mapped[kLut3DGridSize];
  for (int k = 0; k < kLut3DGridSize; ++k) {
    mapped[k] = MapGridValue(grid.values[k], scale, exponent, grid.top);
  }

  int n = 0;  // red fastest, then green, then blue
  for (int b = 0; b < kLut3DGridSize; ++b) {
    for (int g = 0; g < kLut3DGridSize; ++g) {
      for (int r = 0; r < kLut3DGridSize; ++r, ++n) {
        lut3d_entry& entry = lut->entries[n];
        entry.in_r = grid.values[r];
        entry.in_g = grid.values[g];
        entry.in_b = grid.values[b];
        entry.out_r = mapped[r];
        entry.out_g = mapped[g];
        entry.out_b = mapped[b];
      }
    }
  }
  return 0;
}

}  // namespace GamutMerge
