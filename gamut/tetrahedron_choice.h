#ifndef GAMUT_TETRAHEDRON_CHOICE_H_
#define GAMUT_TETRAHEDRON_CHOICE_H_

#include <cstdint>

namespace gamut {

enum Axis : int { kRed = 0, kGreen = 1, kBlue = 2 };
constexpr int kAxisCount = 3;

// One of the six tetrahedra that split a grid cell along its main diagonal,
// named by the order in which the path from the low corner p0 to the high
// corner p3 raises the axes to the cell's upper values: p1 is p0 with a1
// raised, p2 is p1 with a2 raised too. It holds the samples whose fractions
// within the cell satisfy f[a1] ≥ f[a2] ≥ f[a3].
struct Tetrahedron {
  Axis a1;
  Axis a2;
  Axis a3;
};

constexpr int kTetrahedronCount = 6;
constexpr int kNoTetrahedron = -1;

// The order in which the tetrahedra are tried. A sample on a face shared by
// two of them takes the first; the vertex in which they differ has weight 0
// there, so the choice only decides which nodes are looked up.
constexpr Tetrahedron kTetrahedra[kTetrahedronCount] = {
    {kRed, kGreen, kBlue}, {kRed, kBlue, kGreen}, {kBlue, kRed, kGreen},
    {kGreen, kRed, kBlue}, {kGreen, kBlue, kRed}, {kBlue, kGreen, kRed},
};

// The bit that records f[x] ≥ f[y] (x ≠ y) in a six-bit comparison mask.
constexpr int OrderBit(Axis x, Axis y) { return 1 << (2 * x + (y > x ? y - 1 : y)); }

constexpr bool Holds(const Tetrahedron& t, int mask) {
  return (mask & OrderBit(t.a1, t.a2)) != 0 && (mask & OrderBit(t.a2, t.a3)) != 0;
}

// For every comparison mask, the first tetrahedron whose two conditions it
// sets. With a NaN fraction its comparisons are all false and no tetrahedron
// may hold.
struct TetrahedronByMask {
  std::int8_t index[1 << 6];
};

constexpr TetrahedronByMask MakeTetrahedronByMask() {
  TetrahedronByMask table{};
  for (int mask = 0; mask < (1 << 6); ++mask) {
    table.index[mask] = kNoTetrahedron;
    for (int t = kTetrahedronCount - 1; t >= 0; --t) {
      if (Holds(kTetrahedra[t], mask)) table.index[mask] = static_cast<std::int8_t>(t);
    }
  }
  return table;
}

inline constexpr TetrahedronByMask kTetrahedronByMask = MakeTetrahedronByMask();

// The tetrahedron of the cell that holds a sample, as an index into
// kTetrahedra, from the signs of the differences of its fractions within the
// cell: each argument is f_x − f_y or any positive multiple of it. A NaN
// difference satisfies no order, so then no tetrahedron may hold
// (kNoTetrahedron). One table look-up instead of a branch per row.
template <typename Difference>
__attribute__((always_inline)) inline int ChooseTetrahedron(Difference red_minus_green,
                                                            Difference red_minus_blue,
                                                            Difference green_minus_blue) {
  constexpr Difference kZero = 0;
  const int mask = (red_minus_green >= kZero ? OrderBit(kRed, kGreen) : 0) |
                   (red_minus_green <= kZero ? OrderBit(kGreen, kRed) : 0) |
                   (red_minus_blue >= kZero ? OrderBit(kRed, kBlue) : 0) |
                   (red_minus_blue <= kZero ? OrderBit(kBlue, kRed) : 0) |
                   (green_minus_blue >= kZero ? OrderBit(kGreen, kBlue) : 0) |
                   (green_minus_blue <= kZero ? OrderBit(kBlue, kGreen) : 0);
  return kTetrahedronByMask.index[mask];
}

}  // namespace gamut

#endif  // GAMUT_TETRAHEDRON_CHOICE_H_
