#ifndef GAMUT_LUT3D_LIMITS_H_
#define GAMUT_LUT3D_LIMITS_H_

#include "lut3d_info.h"

namespace gamut {

// True when the merge's tables can serve `right` after `left`: at most
// kLut3DEntries entries in `right`; its 17 grid values at most
// kLut3DValueLimit, with v[1] … v[16] never falling (the interval fill walks
// up to each in turn); and, in the entries 0 … n−1 that the merge reads, the
// input coordinates of `right` and the outputs of `left` at most
// kLut3DValueLimit. Otherwise writes one error line naming the first value
// beyond its limit and returns false. Reads nothing beyond the two records.
bool MergeInputsWithinLimits(const lut3d_info& left, const lut3d_info& right);

}  // namespace gamut

#endif  // GAMUT_LUT3D_LIMITS_H_
