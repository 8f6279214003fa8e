#include "gamut/tetrahedral_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/gamut/lut3d_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using gamut_test::EntryOf;
using gamut_test::Grid;
using gamut_test::Lines;
using gamut_test::Lut;
using gamut_test::Triple;

constexpr std::uint32_t kLargest = 4294967295u;
constexpr Triple kAllLargest = {kLargest, kLargest, kLargest};

constexpr Grid kGridFrom16 = {16,   256,  512,  768,  1024, 1280, 1536, 1792, 2048,
                              2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};
constexpr Grid kGridFlatTop = {0,    256,  512,  768,  1024, 1280, 1536, 1792, 2048,
                               2304, 2560, 2816, 3072, 3328, 3584, 3840, 3840};
constexpr Grid kGridFlatBottom = {256,  256,  512,  768,  1024, 1280, 1536, 1792, 2048,
                                  2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};

// `right` on the 12-bit grid with every output 0 except out_b = 16 at node (0, 0, 256).
Lut HalfWayRight() {
  Lut lut = gamut_test::Identity12();
  for (lut3d_entry& e : lut->entries) gamut_test::SetOutputs(e, {0, 0, 0});
  lut->entries[EntryOf(0, 0, 1)].out_b = 16;
  return lut;
}

// Grid values 300, 256, 512, …: the first interval runs downwards.
constexpr Grid kGridFallingStart = {300,  256,  512,  768,  1024, 1280, 1536, 1792, 2048,
                                    2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};

// Every node's outputs are 4,095 minus its inputs.
Lut RightInvertedFalling() {
  Lut lut = gamut_test::IdentityOnGrid(kGridFallingStart);
  for (lut3d_entry& e : lut->entries) {
    gamut_test::SetOutputs(e, {4095 - e.in_r, 4095 - e.in_g, 4095 - e.in_b});
  }
  return lut;
}

// The 12-bit identity's nodes, every output the largest code value.
Lut RightAllLargest() {
  Lut lut = gamut_test::Identity12();
  for (lut3d_entry& e : lut->entries) gamut_test::SetOutputs(e, kAllLargest);
  return lut;
}

Lut RightGamma22() { return gamut_test::PowerLawLut(2.2f, 12); }
Lut RightIdentity12() { return gamut_test::Identity12(); }
Lut RightIdentity10() { return gamut_test::Identity10(); }
Lut RightFrom16() { return gamut_test::IdentityOnGrid(kGridFrom16); }

// The node (r, g, b) (grid indices) loses its entry, which becomes another
// copy of the last node.
void RemoveNode(lut3d_info& right, int r, int g, int b) {
  right.entries[EntryOf(r, g, b)] = right.entries[kLut3DEntries - 1];
}

struct Merged {
  int status;
  Triple first;  // outputs of entry 0
  Lines log;
};

// Merges a `left` whose every entry outputs `sample` through `right`.
Merged MergeSample(lut3d_info& right, const Triple& sample) {
  Lut left = gamut_test::LeftWithOutputs(sample);
  Lut out = gamut_test::ZeroLut();
  vorn_test::LogCapture log;
  const int status = GamutMerge::Lut3DMerge(*left, right, out.get());
  return {status, gamut_test::OutputsOf(out->entries[0]), gamut_test::ErrorLines(log)};
}

struct SampleCase {
  const char* name;
  Lut (*right)();
  Triple sample;
  Triple result;
};

const SampleCase kSampleCases[] = {
    {"on a node", RightGamma22, {256, 512, 4095}, {1161, 1592, 4095}},
    {"low corner", RightGamma22, {0, 0, 0}, {0, 0, 0}},
    {"inside", RightGamma22, {300, 700, 1000}, {1235, 1828, 2156}},
    {"near zero", RightGamma22, {1, 2, 3}, {5, 9, 14}},
    {"above the top, gamma", RightGamma22, {4096, 0, 2000}, {4127, 0, 2978}},
    // A separate multiply and add instead of the fused steps would give 2873 and 2048.
    {"fused accumulation", RightGamma22, {662, 1880, 2343}, {1781, 2874, 3177}},
    {"fused accumulation in blue", RightGamma22, {1190, 2061, 896}, {2332, 2997, 2047}},
    // U_k/U instead of (U_k·c)/(U·c) would give 2460 and 2841.
    {"volumes carry the sixth", RightGamma22, {1336, 566, 2344}, {2459, 1660, 3177}},
    {"volumes carry the sixth in green", RightGamma22, {2857, 1832, 3889}, {3476, 2840, 4000}},
    {"tie on the diagonal", RightIdentity12, {300, 300, 300}, {300, 300, 300}},
    // Above v[16] the weights sum to more than 1: nothing clamps, nothing
    // extrapolates linearly.
    {"above the top", RightIdentity12, {4096, 4096, 4096}, {4126, 4126, 4126}},
    {"above the top in red", RightIdentity12, {4096, 100, 3000}, {4126, 100, 3022}},
    {"above the top in green", RightIdentity12, {4000, 4096, 4095}, {4030, 4126, 4125}},
    {"just above a 10-bit grid", RightIdentity10, {1024, 1024, 1024}, {1054, 1054, 1054}},
    {"far above a 10-bit grid", RightIdentity10, {2000, 100, 50}, {31775, 2085, 50}},
    // Above the top the weights sum to more than 1, so the largest outputs
    // accumulate past 2^32, and the conversion saturates instead of wrapping.
    {"past 2^32 above the top", RightAllLargest, {4096, 4096, 4096}, kAllLargest},
    {"past 2^32 above the top in red", RightAllLargest, {4096, 100, 3000}, kAllLargest},
    {"the largest outputs inside the grid", RightAllLargest, {300, 700, 1000}, kAllLargest},
    {"below the lowest grid value", RightFrom16, {0, 0, 0}, {34, 34, 34}},
    // Exactly 12.5 by the exact weights 0.21875 and 0.78125; the volume form
    // gives 0.7812499999999999 for the second, hence 12 (13 by closed forms).
    {"half-way value", HalfWayRight, {0, 0, 200}, {0, 0, 12}},
    // A negative span makes fractions and volumes negative, with weights of
    // both signs; the closed forms would give (4013, 3644, 1362) and
    // (11820, 11779, 9324).
    {"falling first interval", RightInvertedFalling, {255, 614, 2803}, {3276, 2954, 1066}},
    {"below a falling first interval", RightInvertedFalling, {210, 251, 1192}, {373, 332, 94}},
};

void ExpectMergedSample(const SampleCase& c) {
  Lut right = c.right();
  const Merged merged = MergeSample(*right, c.sample);
  EXPECT_EQ(merged.status, 0) << c.name;
  EXPECT_EQ(merged.first, c.result) << c.name;
  EXPECT_EQ(merged.log, Lines{}) << c.name;
}

TEST(tetrahedral_merge_test, interpolates_right_at_the_left_outputs) {
  for (const SampleCase& c : kSampleCases) ExpectMergedSample(c);
}

// `right` on the 12-bit grid whose every node outputs its own grid indices:
// up to v[15] that is the identity over 256, so a channel 128 above a grid
// value lies half-way between two indices. In the cases below every U_k is
// 0, U/4 or U/2, so U_k·c and U·c are c times powers of two, both exact, and
// their quotient is the exact weight. The products and sums of such weights
// and small indices are exact too: the accumulated value is the half itself.
Lut RightGridIndices() {
  Lut lut = gamut_test::Identity12();
  for (int b = 0; b < kLut3DGridSize; ++b) {
    for (int g = 0; g < kLut3DGridSize; ++g) {
      for (int r = 0; r < kLut3DGridSize; ++r) {
        gamut_test::SetOutputs(lut->entries[EntryOf(r, g, b)],
                               {std::uint32_t(r), std::uint32_t(g), std::uint32_t(b)});
      }
    }
  }
  return lut;
}

// Halves round away from zero: rounding half to even would give k for every
// k + 0.5 with k even.
const SampleCase kExactHalfCases[] = {
    // Row 1 (f_r = f_g = 1/2 > f_b = 0), weights 1/2, 0, 1/2, 0: red is
    // (2 + 3)/2 = 2.5 and green (1 + 2)/2 = 1.5.
    {"halves on row 1", RightGridIndices, {640, 384, 256}, {3, 2, 1}},
    // Row 5 (f_g = f_b = 1/2 > f_r = 1/4), weights 1/2, 0, 1/4, 1/4: green is
    // 6.5 and blue 9.5; red is 5.25.
    {"halves on row 5", RightGridIndices, {1344, 1664, 2432}, {5, 7, 10}},
    // Row 3 (f_b = 3/4 > f_r = 1/2 > f_g = 1/4), all four weights 1/4: red
    // is (4 + 4 + 5 + 5)/4 = 4.5.
    {"half on row 3", RightGridIndices, {1152, 1856, 1216}, {5, 7, 5}},
    // Row 1, weights 1/2, 1/2, 0, 0: red is (0 + 1)/2, the smallest half.
    {"half above zero", RightGridIndices, {128, 0, 0}, {1, 0, 0}},
};

TEST(tetrahedral_merge_test, rounds_exact_halves_away_from_zero) {
  for (const SampleCase& c : kExactHalfCases) ExpectMergedSample(c);
}

TEST(tetrahedral_merge_test, identity_right_passes_every_code_value_through) {
  Lut left = gamut_test::LeftWithRandomOutputs(5, 4095);
  Lut right = gamut_test::Identity12();
  Lut out = gamut_test::PatternLut(9);
  const Lut before = gamut_test::CopyOf(*out);
  vorn_test::LogCapture log;

  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), 0);

  EXPECT_EQ(out->num_entries, 4913u);
  EXPECT_TRUE(std::equal(out->header, out->header + 3, before->header));
  int wrong = 0;
  for (int i = 0; i < kLut3DEntries; ++i) {
    const lut3d_entry& e = out->entries[i];
    const lut3d_entry& l = left->entries[i];
    if ((gamut_test::InputsOf(e) != gamut_test::InputsOf(l) ||
         gamut_test::OutputsOf(e) != gamut_test::OutputsOf(l)) &&
        ++wrong <= 3) {
      ADD_FAILURE() << "entry " << i;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(gamut_test::ErrorLines(log), Lines{});

  // The void form does the same work.
  Lut again = gamut_test::CopyOf(*before);
  GamutMerge::MapOutputs(*left, *right, again.get());
  EXPECT_TRUE(gamut_test::SameBytes(*again, *out));
}

// Each tetrahedron of the cell [256, 512]³ of the 12-bit identity, by the
// grid-index offsets of its p1 and p2 from p0.
struct Row {
  Triple p1;
  Triple p2;
};
const Row kRows[6] = {
    {{1, 0, 0}, {1, 1, 0}}, {{1, 0, 0}, {1, 0, 1}}, {{0, 0, 1}, {1, 0, 1}},
    {{0, 1, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 1}}, {{0, 0, 1}, {0, 1, 1}},
};

struct RowCase {
  Triple sample;
  int row;  // 1 … 6
};

const RowCase kRowCases[] = {
    {{448, 384, 320}, 1},
    {{448, 320, 384}, 2},
    {{384, 320, 448}, 3},
    {{384, 448, 320}, 4},
    {{320, 448, 384}, 5},
    {{320, 384, 448}, 6},
    // On a shared face the first row that holds is the one looked up.
    {{300, 300, 300}, 1},
    {{256, 256, 256}, 1},
    {{384, 384, 320}, 1},
    {{384, 320, 320}, 1},
    {{384, 320, 384}, 2},
    {{320, 320, 384}, 3},
    {{320, 384, 320}, 4},
    {{320, 384, 384}, 5},
};

// With every node of the cell removed but the four of the expected
// tetrahedron, any other choice would stop on a missing vertex.
TEST(tetrahedral_merge_test, looks_up_only_the_chosen_tetrahedron) {
  for (const RowCase& c : kRowCases) {
    const Row& row = kRows[c.row - 1];
    Lut right = gamut_test::Identity12();
    for (int corner = 0; corner < 8; ++corner) {
      const Triple offset = {std::uint32_t(corner & 1), std::uint32_t((corner >> 1) & 1),
                             std::uint32_t((corner >> 2) & 1)};
      const bool kept = offset == Triple{0, 0, 0} || offset == Triple{1, 1, 1} ||
                        offset == row.p1 || offset == row.p2;
      if (!kept) RemoveNode(*right, 1 + offset[0], 1 + offset[1], 1 + offset[2]);
    }
    const Merged merged = MergeSample(*right, c.sample);
    EXPECT_EQ(merged.status, 0) << "row " << c.row;
    EXPECT_EQ(merged.first, c.sample) << "row " << c.row;
    EXPECT_EQ(merged.log, Lines{}) << "row " << c.row;
  }
}

// (300, 300, 300) takes row 1 in the cell [256, 512]³: p0 (1, 1, 1), p1 (2, 1, 1),
// p2 (2, 2, 1), p3 (2, 2, 2). The vertices are looked up in order.
TEST(tetrahedral_merge_test, names_the_first_missing_vertex) {
  const Triple vertex[4] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}};
  const struct {
    int removed;  // bit k: p_k has no entry
    const char* line;
  } cases[] = {
      {1,
       "GamutMerge::MapOutputs():355 Invalid f_p0, node_index[256] = 1, node_index[256] = 1, "
       "node_index[256] = 1"},
      {2,
       "GamutMerge::MapOutputs():362 Invalid f_p1, node_index[512] = 2, node_index[256] = 1, "
       "node_index[256] = 1"},
      {4,
       "GamutMerge::MapOutputs():369 Invalid f_p2, node_index[512] = 2, node_index[512] = 2, "
       "node_index[256] = 1"},
      {8,
       "GamutMerge::MapOutputs():376 Invalid f_p3, node_index[512] = 2, node_index[512] = 2, "
       "node_index[512] = 2"},
      {2 | 8,
       "GamutMerge::MapOutputs():362 Invalid f_p1, node_index[512] = 2, node_index[256] = 1, "
       "node_index[256] = 1"},
  };
  for (const auto& c : cases) {
    Lut right = gamut_test::Identity12();
    for (int k = 0; k < 4; ++k) {
      if (c.removed & (1 << k)) RemoveNode(*right, vertex[k][0], vertex[k][1], vertex[k][2]);
    }
    const Merged merged = MergeSample(*right, {300, 300, 300});
    EXPECT_EQ(merged.status, -22) << c.line;
    EXPECT_EQ(merged.first, (Triple{0, 0, 0})) << c.line;
    EXPECT_EQ(merged.log, Lines{c.line});
  }
}

TEST(tetrahedral_merge_test, stop_keeps_the_work_done_and_reports_it) {
  constexpr int kFailing = 2000;
  Lut left = gamut_test::LeftWithOutputs({0, 0, 0});
  gamut_test::SetOutputs(left->entries[kFailing], {4000, 4000, 4000});
  Lut right = gamut_test::Identity12();
  right->num_entries = 4912;  // the last node, (4095, 4095, 4095), is missing
  Lut out = gamut_test::PatternLut(4);
  const Lut before = gamut_test::CopyOf(*out);
  vorn_test::LogCapture log;

  EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), -22);

  EXPECT_EQ(gamut_test::ErrorLines(log),
            Lines{"GamutMerge::MapOutputs():376 Invalid f_p3, node_index[4095] = 16, "
                  "node_index[4095] = 16, node_index[4095] = 16"});
  EXPECT_EQ(out->num_entries, 4912u);
  EXPECT_TRUE(std::equal(out->header, out->header + 3, before->header));
  for (int i = 0; i < 4912; ++i) {
    const lut3d_entry& e = out->entries[i];
    ASSERT_EQ(gamut_test::InputsOf(e), gamut_test::InputsOf(left->entries[i])) << i;
    const Triple expected =
        i < kFailing ? Triple{0, 0, 0} : gamut_test::OutputsOf(before->entries[i]);
    ASSERT_EQ(gamut_test::OutputsOf(e), expected) << i;
  }
  const lut3d_entry& last = out->entries[4912];
  EXPECT_EQ(gamut_test::InputsOf(last), gamut_test::InputsOf(before->entries[4912]));
  EXPECT_EQ(gamut_test::OutputsOf(last), gamut_test::OutputsOf(before->entries[4912]));
}

TEST(tetrahedral_merge_test, only_the_grid_entries_leave_most_vertices_missing) {
  const struct {
    Triple sample;
    const char* line;
  } cases[] = {
      {{300, 0, 0},
       "GamutMerge::MapOutputs():369 Invalid f_p2, node_index[512] = 2, "
       "node_index[256] = 1, node_index[0] = 0"},
      {{300, 300, 300},
       "GamutMerge::MapOutputs():355 Invalid f_p0, node_index[256] = 1, "
       "node_index[256] = 1, node_index[256] = 1"},
  };
  for (const auto& c : cases) {
    Lut left = gamut_test::LeftWithOutputs(c.sample);
    Lut right = gamut_test::Identity12();
    right->num_entries = 17;
    Lut out = gamut_test::PatternLut(8);
    const Lut before = gamut_test::CopyOf(*out);
    vorn_test::LogCapture log;

    EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), -22);

    EXPECT_EQ(gamut_test::ErrorLines(log), Lines{c.line});
    EXPECT_EQ(out->num_entries, 17u);
    for (int i = 0; i < 17; ++i) {
      EXPECT_EQ(gamut_test::InputsOf(out->entries[i]), gamut_test::InputsOf(left->entries[i]));
      EXPECT_EQ(gamut_test::OutputsOf(out->entries[i]), gamut_test::OutputsOf(before->entries[i]));
    }
    EXPECT_TRUE(std::equal(reinterpret_cast<const char*>(&out->entries[17]),
                           reinterpret_cast<const char*>(out.get() + 1),
                           reinterpret_cast<const char*>(&before->entries[17])));
  }
}

// A cell of zero span has no tetrahedron with a volume: at the low end of a
// flat top cell the fraction is 0/0, above it ∞, below a flat bottom cell −∞.
TEST(tetrahedral_merge_test, flat_cell_stops_the_merge) {
  const struct {
    const char* name;
    Grid grid;
    Triple sample;
  } cases[] = {
      {"at equal top grid values", kGridFlatTop, {3840, 0, 0}},
      {"at equal top grid values in blue", kGridFlatTop, {100, 200, 3840}},
      {"above equal top grid values", kGridFlatTop, {4000, 100, 100}},
      {"below equal lowest grid values", kGridFlatBottom, {100, 300, 300}},
  };
  constexpr int kFailing = 10;
  for (const auto& c : cases) {
    Lut left = gamut_test::LeftWithOutputs({1000, 2000, 3000});
    gamut_test::SetOutputs(left->entries[kFailing], c.sample);
    Lut right = gamut_test::IdentityOnGrid(c.grid);
    Lut out = gamut_test::PatternLut(6);
    const Lut before = gamut_test::CopyOf(*out);
    vorn_test::LogCapture log;

    EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), -22) << c.name;

    EXPECT_EQ(
        gamut_test::ErrorLines(log),
        Lines{"GamutMerge::MapOutputs():296 Invalid use case. Unable to proceed with merging"})
        << c.name;
    for (int i = 0; i < kFailing; ++i) {
      EXPECT_EQ(gamut_test::OutputsOf(out->entries[i]), (Triple{1000, 2000, 3000})) << c.name;
    }
    EXPECT_EQ(gamut_test::OutputsOf(out->entries[kFailing]),
              gamut_test::OutputsOf(before->entries[kFailing]))
        << c.name;
  }
}

// Entry 1000 is the node (14, 7, 3) at (3584, 1792, 768); a sample there has
// weight 1 on it.
TEST(tetrahedral_merge_test, later_entry_of_a_node_wins) {
  const Triple node = {3584, 1792, 768};
  const struct {
    int duplicate;  // the entry that takes the node's coordinates, with outputs (7, 8, 9)
    Triple result;
  } cases[] = {{4000, {7, 8, 9}}, {500, node}};
  for (const auto& c : cases) {
    Lut right = gamut_test::Identity12();
    right->entries[c.duplicate] = {node[0], node[1], node[2], 7, 8, 9};
    const Merged merged = MergeSample(*right, node);
    EXPECT_EQ(merged.status, 0) << c.duplicate;
    EXPECT_EQ(merged.first, c.result) << c.duplicate;
  }
}

// A coordinate that is no grid value files its entry under grid index 0: the
// last entry with blue 5 takes the node (4095, 4095, 0), whose weight is 1 for
// this sample.
TEST(tetrahedral_merge_test, off_grid_coordinate_files_under_index_zero) {
  Lut right = gamut_test::Identity12();
  right->entries[4912].in_b = 5;
  const Merged merged = MergeSample(*right, {4095, 4095, 0});
  EXPECT_EQ(merged.status, 0);
  EXPECT_EQ(merged.first, (Triple{4095, 4095, 4095}));
}

TEST(tetrahedral_merge_test, order_of_entries_after_the_grid_does_not_matter) {
  Lut left = gamut_test::LeftWithRandomOutputs(21, 4096);
  Lut right = RightGamma22();
  Lut shuffled = gamut_test::CopyOf(*right);
  std::mt19937 next(13);
  std::shuffle(shuffled->entries + kLut3DGridSize, shuffled->entries + kLut3DEntries, next);
  Lut out = gamut_test::ZeroLut();
  Lut out_shuffled = gamut_test::ZeroLut();

  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), 0);
  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *shuffled, out_shuffled.get()), 0);
  EXPECT_TRUE(gamut_test::SameBytes(*out, *out_shuffled));
}

TEST(tetrahedral_merge_test, count_comes_from_right_only) {
  Lut left = gamut_test::LeftWithRandomOutputs(2, 4095);
  left->num_entries = 5;
  Lut right = gamut_test::Identity12();
  Lut out = gamut_test::ZeroLut();
  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), 0);
  EXPECT_EQ(out->num_entries, 4913u);
  EXPECT_EQ(gamut_test::OutputsOf(out->entries[4912]), gamut_test::OutputsOf(left->entries[4912]));
}

TEST(tetrahedral_merge_test, empty_right_writes_only_the_count) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  right->num_entries = 0;
  Lut out = gamut_test::PatternLut(1);
  Lut expected = gamut_test::CopyOf(*out);
  expected->num_entries = 0;
  vorn_test::LogCapture log;

  EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), 0);
  EXPECT_TRUE(gamut_test::SameBytes(*out, *expected));
  EXPECT_EQ(gamut_test::ErrorLines(log), Lines{});
}

TEST(tetrahedral_merge_test, null_out_is_refused) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  const Lines refusal = {"GamutMerge::MapOutputs():254 Invalid out, a null record"};
  vorn_test::LogCapture log;
  EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, nullptr), -22);
  GamutMerge::MapOutputs(*left, *right, nullptr);
  EXPECT_EQ(gamut_test::ErrorLines(log), (Lines{refusal[0], refusal[0]}));
}

TEST(tetrahedral_merge_test, out_may_be_left) {
  Lut left = gamut_test::LeftWithRandomOutputs(17, 4096);
  Lut right = RightGamma22();
  Lut separate = gamut_test::PatternLut(2);
  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *right, separate.get()), 0);
  ASSERT_EQ(GamutMerge::Lut3DMerge(*left, *right, left.get()), 0);
  EXPECT_EQ(left->num_entries, separate->num_entries);
  EXPECT_TRUE(std::equal(reinterpret_cast<const char*>(left->entries),
                         reinterpret_cast<const char*>(left.get() + 1),
                         reinterpret_cast<const char*>(separate->entries)));
}

}  // namespace

namespace {

// Arbitrary host bytes, mostly near the limits so that many reach the
// kernel: the merge either completes or refuses, and touches nothing outside
// the records (the sanitizer builds watch every access).
TEST(tetrahedral_merge_test, arbitrary_records_are_merged_or_refused) {
  std::mt19937 next(99);
  std::uniform_int_distribution<std::uint32_t> code(0, kLut3DValueLimit);
  const auto word = [&next]() -> std::uint32_t {
    switch (next() % 8) {
      case 0:
        return static_cast<std::uint32_t>(next());
      case 1:
        return kLut3DValueLimit - static_cast<std::uint32_t>(next() % 3);
      default:
        return static_cast<std::uint32_t>(next() % 4200);
    }
  };
  Lut left = gamut_test::ZeroLut();
  Lut right = gamut_test::ZeroLut();
  Lut out = gamut_test::ZeroLut();
  int completed = 0;
  for (int round = 0; round < 200; ++round) {
    for (lut3d_entry& e : left->entries) {
      gamut_test::SetOutputs(e, {code(next), code(next), code(next)});
    }
    if (round % 7 == 0) left->entries[next() % kLut3DEntries].out_g = word();
    GamutMerge::Lut3D(0.25f + 0.05f * static_cast<float>(round % 50), right.get(),
                      round % 3 == 0 ? 10 : 12);
    for (int k = 0; k < round % 4; ++k) {
      lut3d_entry& e = right->entries[next() % kLut3DEntries];
      e = {word(), word(), word(), word(), word(), word()};
    }
    if (round % 5 == 0) right->num_entries = word() % 5000;
    vorn_test::LogCapture log;
    const int status = GamutMerge::Lut3DMerge(*left, *right, out.get());
    ASSERT_TRUE(status == 0 || status == -22) << round;
    ASSERT_EQ(log.lines().size(), status == 0 ? 0u : 1u) << round;
    completed += status == 0 ? 1 : 0;
  }
  EXPECT_GT(completed, 0);
}

}  // namespace
