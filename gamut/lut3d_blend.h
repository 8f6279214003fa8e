#ifndef GAMUT_LUT3D_BLEND_H_
#define GAMUT_LUT3D_BLEND_H_

#include "lut3d_info.h"

namespace gamut {

// Blends `left` and `right` entry by entry into *out: entry i < n takes the
// input coordinates of entry i of `left` and, per channel, (1 − weight)·L +
// weight·R truncated toward zero with saturation; then out.num_entries
// becomes n. Any weight is taken (outside 0 … 1 it extrapolates). The header
// words of `out` and its entries from n on are not touched; `out` may be
// `left` or `right`.
//
// Returns 0, or -22 with one error line and nothing written when `out` is
// null, the two counts differ, or the common count exceeds the record's
// capacity.
int BlendLut3D(const lut3d_info& left, const lut3d_info& right, lut3d_info* out, double weight);

}  // namespace gamut

#endif  // GAMUT_LUT3D_BLEND_H_
