#ifndef GAMUT_MERGE_H_
#define GAMUT_MERGE_H_

#include "lut3d_info.h"
#include "vorn_export.h"

// Operations on 17 × 17 × 17 3D LUTs. Inputs are only read; results are
// written in place into the record `out` points to.
namespace GamutMerge {

// True when num_entries is above 16 (and at most the record's capacity), the
// 17 grid values rise strictly and every entry in use lies on the grid. At
// the first defect one error line is logged and the answer is false.
VORN_EXPORT bool CheckLut3D(lut3d_info& lut);

// Fills `lut` with the power-law LUT out = M·(in/M)^(1/gamma) on the 10- or
// 12-bit grid. Returns 0, or -1 for another bit depth or a null record.
VORN_EXPORT int Lut3D(float gamma, lut3d_info* lut, unsigned short bit_depth);

// The composition `right` after `left` by tetrahedral interpolation in the
// grid of `right`. Returns 0, or -22 when the inputs are refused or the merge
// stopped part-way (the error line says which).
VORN_EXPORT int Lut3DMerge(lut3d_info& left, lut3d_info& right, lut3d_info* out);

// The worker of Lut3DMerge.
VORN_EXPORT void MapOutputs(lut3d_info& left, lut3d_info& right, lut3d_info* out);

// The per-entry blend (1 − weight)·left + weight·right, truncated, between a
// ScopeEnter and a ScopeExit on the host's debug handler. Returns 0, or -22
// when the counts differ or exceed the record's capacity, or `out` is null.
VORN_EXPORT int Lut3DInterpolate(lut3d_info& left, lut3d_info& right, lut3d_info* out,
                                 double weight);

// The worker of Lut3DInterpolate.
VORN_EXPORT void MapOutputs(lut3d_info& left, lut3d_info& right, lut3d_info* out, double weight);

}  // namespace GamutMerge

#endif  // GAMUT_MERGE_H_
