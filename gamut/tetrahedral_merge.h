#ifndef GAMUT_TETRAHEDRAL_MERGE_H_
#define GAMUT_TETRAHEDRAL_MERGE_H_

#include "lut3d_info.h"

namespace gamut {

// Writes into *out the composition of `right` after `left`: out.num_entries
// becomes n, the count of `right`, and entry i < n takes the input
// coordinates of entry i of `left` and, as outputs, `right` interpolated
// tetrahedrally at the outputs of entry i of `left`. The header words of
// `out` and its entries from n on are not touched. `out` must not be
// `right`; it may be `left`.
//
// Returns 0, or -22 with one error line when:
// - `out` is null, or the inputs are beyond the merge's limits
//   (MergeInputsWithinLimits): nothing is written;
// - an entry cannot be interpolated (a flat cell, or a vertex that no entry
//   of `right` supplies): out.num_entries and all input coordinates are
//   written, entries before the failing one have their outputs, and the
//   failing one and those after it keep what they held.
int ComposeLut3D(const lut3d_info& left, const lut3d_info& right, lut3d_info* out);

}  // namespace gamut

#endif  // GAMUT_TETRAHEDRAL_MERGE_H_
