#include "gamut/tetrahedral_merge.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/hot_kernel.h"
#include "gamut/code_value.h"
#include "gamut/gamut_log.h"
#include "gamut/lut3d_limits.h"
#include "gamut/tetrahedron_choice.h"
#include "gamut_merge.h"
#include "lut3d_info.h"
#include "vorn_status.h"

namespace {

using gamut::Axis;
using gamut::kAxisCount;
using gamut::kBlue;
using gamut::kGreen;
using gamut::kRed;
using gamut::Tetrahedron;

constexpr char kFunction[] = "MapOutputs";
constexpr int kNullOutLine = 254;
constexpr int kNoTetrahedronLine = 296;
constexpr int kVertexCount = 4;
constexpr int kMissingVertexLines[kVertexCount] = {355, 362, 369, 376};

// One slot for every code value 0 … kLut3DValueLimit.
constexpr int kTableSlots = static_cast<int>(kLut3DValueLimit) + 1;
constexpr int kIntervalCount = kLut3DGridSize - 1;
constexpr std::uint16_t kNoNode = 0xFFFF;
static_assert(kLut3DEntries < kNoNode, "an entry index never equals the none marker");

// c, the double nearest 1/6 (bit pattern 0x3FC5555555555555). Both volumes
// of a weight carry it, w_k = (U_k·c)/(U·c), as in the volume form of the
// barycentric coordinates; this is not always U_k/U, and the difference
// decides some outputs that fall half-way between two integers.
constexpr double kSixth = 0.16666666666666666;

constexpr int EntryIndexRedFastest(int r, int g, int b) {
  return (b * kLut3DGridSize + g) * kLut3DGridSize + r;
}

// Distance in node_grid between neighbouring nodes along each axis.
constexpr int kNodeStride[kAxisCount] = {
    EntryIndexRedFastest(1, 0, 0), EntryIndexRedFastest(0, 1, 0), EntryIndexRedFastest(0, 0, 1)};

// Where a code value lies in the grid of `right`: `offset` from the low end
// of its interval and the interval's `span`, hi − lo, so that its fraction
// within the interval is offset/|span|. Only interval 0 can run downwards
// (v[0] above v[1]); there the offset is turned too, so that the fraction is
// still d/(hi − lo) for d = value − lo. Both are integers of at most 4,096.
struct CodePlace {
  std::int16_t offset;
  std::int16_t span;
};

// The grid indexes of an interval's ends.
struct Interval {
  int lo_node;
  int hi_node;
};

// The three tables of one merge, built from `right` afresh on every call
// (about 35 KB of stack). For each code value they hold both its interval
// and where in that interval it lies.
struct MergeTables {
  std::uint32_t grid[kLut3DGridSize];  // v[0] … v[16]
  // The grid index of a grid value; 0 for a value off the grid and for v[0].
  std::uint8_t node_index[kTableSlots];
  // The interval in which each code value is interpolated.
  std::uint8_t cell_table[kTableSlots];
  CodePlace place[kTableSlots];
  Interval intervals[kIntervalCount];
  // For each node, red fastest, the entry of `right` that supplies it, or kNoNode.
  std::uint16_t node_grid[kLut3DEntries];
};

// Only v[1] … v[16] are filed, in that order: v[0] keeps index 0 like every
// value off the grid, and of two equal grid values the higher index wins.
void FillNodeIndex(MergeTables& tables) {
  std::memset(tables.node_index, 0, sizeof tables.node_index);
  for (int k = 1; k < kLut3DGridSize; ++k) {
    tables.node_index[tables.grid[k]] = static_cast<std::uint8_t>(k);
  }
}

// Files the code values from `first` up to (not including) `end` under one
// interval.
void FileCodeValues(MergeTables& tables, int interval, int first, int end) {
  const int lo = static_cast<int>(tables.grid[interval]);
  const int span = static_cast<int>(tables.grid[interval + 1]) - lo;
  const int turn = span < 0 ? -1 : 1;
  for (int value = first; value < end; ++value) {
    tables.cell_table[value] = static_cast<std::uint8_t>(interval);
    tables.place[value].offset = static_cast<std::int16_t>((value - lo) * turn);
    tables.place[value].span = static_cast<std::int16_t>(span);
  }
}

// Interval k−1 (from v[k−1] to v[k]) takes the code values from the end of
// the one before up to v[k] − 1; interval 0 also takes those below v[0].
// From v[16] on every value falls in the last interval, so v[16] is its high
// end (fraction 1) and values above it extrapolate. Equal neighbours leave
// an interval empty.
void FillCellTable(MergeTables& tables) {
  int first = 0;
  for (int k = 1; k < kLut3DGridSize; ++k) {
    const int end = static_cast<int>(tables.grid[k]);
    if (end > first) {
      FileCodeValues(tables, k - 1, first, end);
      first = end;
    }
  }
  FileCodeValues(tables, kIntervalCount - 1, first, kTableSlots);
}

void FillIntervals(MergeTables& tables) {
  for (int k = 0; k < kIntervalCount; ++k) {
    tables.intervals[k].lo_node = tables.node_index[tables.grid[k]];
    tables.intervals[k].hi_node = tables.node_index[tables.grid[k + 1]];
  }
}

void FillTables(const lut3d_info& right, MergeTables& tables) {
  for (int k = 0; k < kLut3DGridSize; ++k) tables.grid[k] = right.entries[k].in_r;
  FillNodeIndex(tables);
  FillCellTable(tables);
  FillIntervals(tables);
  std::memset(tables.node_grid, 0xFF, sizeof tables.node_grid);
}

// Files every entry of `right` under the node of its coordinates (a later
// entry with the same coordinates replaces an earlier one) and gives `out`
// the input coordinates of `left`. Only entries 0 … 16 must come in grid
// order; the rest may come in any.
void PlaceNodes(const lut3d_info& left, const lut3d_info& right, int count, MergeTables& tables,
                lut3d_info& out) {
  for (int i = 0; i < count; ++i) {
    const lut3d_entry& node = right.entries[i];
    const int slot = EntryIndexRedFastest(
        tables.node_index[node.in_r], tables.node_index[node.in_g], tables.node_index[node.in_b]);
    tables.node_grid[slot] = static_cast<std::uint16_t>(i);
    const lut3d_entry& source = left.entries[i];
    lut3d_entry& result = out.entries[i];
    result.in_r = source.in_r;
    result.in_g = source.in_g;
    result.in_b = source.in_b;
  }
}

// Vertex k of tetrahedron t has its first k axes (a1, …, ak) raised.
bool Raised(const Tetrahedron& t, int vertex, Axis axis) {
  return (vertex > 0 && t.a1 == axis) || (vertex > 1 && t.a2 == axis) ||
         (vertex > 2 && t.a3 == axis);
}

// Where and why the merge stopped. The kernel only records it and its caller
// writes the error line: a kernel built in two clones calls no code of
// another library, which could throw, and formatting stays off its hot path.
struct MergeStop {
  int tetrahedron;  // kNoTetrahedron when none takes the sample
  int vertex;       // the first vertex without a node
  int cell[kAxisCount];
};

// Cold, as the reports they stand for were: the kernel keeps its stops out
// of the way of its loop.
__attribute__((noinline, cold)) void RecordNoTetrahedron(MergeStop& stop) noexcept {
  stop.tetrahedron = gamut::kNoTetrahedron;
}

__attribute__((noinline, cold)) void RecordMissingVertex(MergeStop& stop, int tetrahedron,
                                                         int vertex,
                                                         const int (&cell)[kAxisCount]) noexcept {
  stop.tetrahedron = tetrahedron;
  stop.vertex = vertex;
  for (int axis = 0; axis < kAxisCount; ++axis) stop.cell[axis] = cell[axis];
}

void ReportMissingVertex(const MergeTables& tables, const MergeStop& stop) {
  const Tetrahedron& t = gamut::kTetrahedra[stop.tetrahedron];
  std::uint32_t value[kAxisCount];
  int node[kAxisCount];
  for (int axis = 0; axis < kAxisCount; ++axis) {
    const bool raised = Raised(t, stop.vertex, static_cast<Axis>(axis));
    value[axis] = tables.grid[stop.cell[axis] + (raised ? 1 : 0)];
    node[axis] = tables.node_index[value[axis]];
  }
  vorn::WriteLog(vorn::kLogError,
                 "%s::%s():%d Invalid f_p%d, node_index[%d] = %d, node_index[%d] = %d, "
                 "node_index[%d] = %d",
                 gamut::kLogClass, kFunction, kMissingVertexLines[stop.vertex], stop.vertex,
                 static_cast<int>(value[kRed]), node[kRed], static_cast<int>(value[kGreen]),
                 node[kGreen], static_cast<int>(value[kBlue]), node[kBlue]);
}

void ReportStop(const MergeTables& tables, const MergeStop& stop) {
  if (stop.tetrahedron == gamut::kNoTetrahedron) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid use case. Unable to proceed with merging",
                   gamut::kLogClass, kFunction, kNoTetrahedronLine);
  } else {
    ReportMissingVertex(tables, stop);
  }
}

// The sample's interval on each axis and where it lies in it: the offset
// d (turned with its interval, as in CodePlace) over the extent |s| is its
// fraction, and s = hi − lo is the signed span that the volumes multiply.
struct CellPosition {
  int cell[kAxisCount];
  int offset[kAxisCount];
  int extent[kAxisCount];
  double span[kAxisCount];
};

__attribute__((always_inline)) inline void PlaceSample(const MergeTables& tables,
                                                       const lut3d_entry& sample,
                                                       CellPosition& position) {
  const std::uint32_t value[kAxisCount] = {sample.out_r, sample.out_g, sample.out_b};
#pragma GCC unroll 3
  for (int axis = 0; axis < kAxisCount; ++axis) {
    const CodePlace place = tables.place[value[axis]];
    position.cell[axis] = tables.cell_table[value[axis]];
    position.offset[axis] = place.offset;
    position.extent[axis] = place.span < 0 ? -place.span : place.span;
    position.span[axis] = place.span;
  }
}

// The barycentric weights of the sample in tetrahedron t are ratios of
// volumes. U = s_r·s_g·s_b is six times the volume of the tetrahedron, and
// U_k six times that of the one in which the sample takes the place of p_k:
//   U0 = |s_a1 − d_a1|·s_a2·s_a3,    U1 = |d_a1·s_a2 − d_a2·s_a1|·s_a3,
//   U2 = |d_a2·s_a3 − d_a3·s_a2|·s_a1, U3 = |d_a3|·s_a1·s_a2.
// All are integers below 2^38, exact in double in any order; the turned
// offsets and extents leave each magnitude |…| as it is. Then
// w_k = (U_k·c)/(U·c), each step rounded to nearest. Inside the grid the
// weights are the barycentric coordinates; outside it they are their
// absolute values and sum to more than 1. `cross[x]` is d_y·s_z − d_z·s_y for
// the axes y < z other than x, so it serves the pair that leaves x out.
__attribute__((always_inline)) inline void Weigh(const CellPosition& p,
                                                 const int (&cross)[kAxisCount], double volume,
                                                 const Tetrahedron& t,
                                                 double (&weight)[kVertexCount]) {
  const auto magnitude = [](int v) { return static_cast<double>(v < 0 ? -v : v); };
  const double s1 = p.span[t.a1];
  const double s2 = p.span[t.a2];
  const double s3 = p.span[t.a3];
  const double sub_volume[kVertexCount] = {
      magnitude(p.extent[t.a1] - p.offset[t.a1]) * (s2 * s3),
      magnitude(cross[t.a3]) * s3,
      magnitude(cross[t.a1]) * s1,
      magnitude(p.offset[t.a3]) * (s1 * s2),
  };
  const double v = volume * kSixth;
#pragma GCC unroll 4
  for (int k = 0; k < kVertexCount; ++k) weight[k] = (sub_volume[k] * kSixth) / v;
}

// out = w0·o0, then three fused steps, in vertex order: the order and the
// fusing decide which integer a half-way value rounds to.
__attribute__((always_inline)) inline std::uint32_t Accumulate(
    const double (&weight)[kVertexCount], const double (&output)[kVertexCount]) {
  double acc = weight[0] * output[0];
  acc = std::fma(weight[1], output[1], acc);
  acc = std::fma(weight[2], output[2], acc);
  acc = std::fma(weight[3], output[3], acc);
  return gamut::RoundToCodeValue(acc);
}

// Interpolates `right` at the outputs of `sample` into the outputs of
// `result`. False, with `stop` filled, when no tetrahedron takes the sample
// or a vertex has no node; `result` is then untouched.
__attribute__((always_inline)) inline bool MapEntry(const MergeTables& tables,
                                                    const lut3d_info& right,
                                                    const lut3d_entry& sample, lut3d_entry& result,
                                                    MergeStop& stop) {
  CellPosition position;
  PlaceSample(tables, sample, position);

  // Choose the tetrahedron by the order of the fractions d/s, compared
  // without dividing: d_x·s_y − d_y·s_x is f_x − f_y times the positive
  // s_x·s_y, an exact integer below 2^25. Distinct ratios of integers up to
  // 4,096 never round to the same double or out of order, so this is the
  // order of the rounded fractions too. A cell of zero span (equal lowest or
  // equal highest grid values) is flat: its fractions would be infinite or
  // NaN, and no tetrahedron of it has a volume to weigh by.
  const auto cross = [&position](Axis x, Axis y) {
    return position.offset[x] * position.extent[y] - position.offset[y] * position.extent[x];
  };
  const int cross_of_others[kAxisCount] = {cross(kGreen, kBlue), cross(kRed, kBlue),
                                           cross(kRed, kGreen)};
  const int choice = gamut::ChooseTetrahedron(cross_of_others[kBlue], cross_of_others[kGreen],
                                              cross_of_others[kRed]);
  const double volume = position.span[kRed] * position.span[kGreen] * position.span[kBlue];
  if (volume == 0.0 || choice == gamut::kNoTetrahedron) {
    RecordNoTetrahedron(stop);
    return false;
  }
  const Tetrahedron& t = gamut::kTetrahedra[choice];

  // Find the vertices p0 … p3: from the low corner, raise a1, a2, a3 in turn.
  int step[kAxisCount];
  int vertex_slot[kVertexCount] = {0, 0, 0, 0};
#pragma GCC unroll 3
  for (int axis = 0; axis < kAxisCount; ++axis) {
    const Interval& cell = tables.intervals[position.cell[axis]];
    step[axis] = (cell.hi_node - cell.lo_node) * kNodeStride[axis];
    vertex_slot[0] += cell.lo_node * kNodeStride[axis];
  }
  vertex_slot[1] = vertex_slot[0] + step[t.a1];
  vertex_slot[2] = vertex_slot[1] + step[t.a2];
  vertex_slot[3] = vertex_slot[2] + step[t.a3];
  const lut3d_entry* vertex[kVertexCount];
#pragma GCC unroll 4
  for (int k = 0; k < kVertexCount; ++k) {
    const std::uint16_t node = tables.node_grid[vertex_slot[k]];
    if (node == kNoNode) {
      RecordMissingVertex(stop, choice, k, position.cell);
      return false;
    }
    vertex[k] = &right.entries[node];
  }

  // Weigh, then accumulate each channel.
  double weight[kVertexCount];
  Weigh(position, cross_of_others, volume, t, weight);
  double red[kVertexCount];
  double green[kVertexCount];
  double blue[kVertexCount];
#pragma GCC unroll 4
  for (int k = 0; k < kVertexCount; ++k) {
    red[k] = static_cast<double>(vertex[k]->out_r);
    green[k] = static_cast<double>(vertex[k]->out_g);
    blue[k] = static_cast<double>(vertex[k]->out_b);
  }
  result.out_r = Accumulate(weight, red);
  result.out_g = Accumulate(weight, green);
  result.out_b = Accumulate(weight, blue);
  return true;
}

// False at the first entry that cannot be mapped, with `stop` filled; the
// entries before it are written, those from it on untouched.
VORN_HOT_KERNEL bool MapEntries(const MergeTables& tables, const lut3d_info& left,
                                const lut3d_info& right, int count, lut3d_info& out,
                                MergeStop& stop) noexcept {
  for (int i = 0; i < count; ++i) {
    if (!MapEntry(tables, right, left.entries[i], out.entries[i], stop)) return false;
  }
  return true;
}

}  // namespace

namespace gamut {

int ComposeLut3D(const lut3d_info& left, const lut3d_info& right, lut3d_info* out) {
  if (out == nullptr) {
    vorn::WriteLog(vorn::kLogError, "%s::%s():%d Invalid out, a null record", kLogClass, kFunction,
                   kNullOutLine);
    return vorn::kStatusInvalid;
  }
  if (!MergeInputsWithinLimits(left, right)) return vorn::kStatusInvalid;

  MergeTables tables;
  FillTables(right, tables);
  const int count = static_cast<int>(right.num_entries);
  if (count == 0) {
    out->num_entries = 0;
    return vorn::kStatusOk;
  }
  PlaceNodes(left, right, count, tables, *out);
  out->num_entries = right.num_entries;
  MergeStop stop = {};
  if (!MapEntries(tables, left, right, count, *out, stop)) {
    ReportStop(tables, stop);
    return vorn::kStatusInvalid;
  }
  return vorn::kStatusOk;
}

}  // namespace gamut

namespace GamutMerge {

void MapOutputs(lut3d_info& left, lut3d_info& right, lut3d_info* out) {
  gamut::ComposeLut3D(left, right, out);
}

int Lut3DMerge(lut3d_info& left, lut3d_info& right, lut3d_info* out) {
  return gamut::ComposeLut3D(left, right, out);
}

}  // namespace GamutMerge
