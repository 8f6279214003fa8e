/*
 * Runs GamutMerge::CheckLut3D on LUTs that each carry a chosen change and compares the verdict and
 * the error line. The check goes in three stages: the count must lie between 17 and 4913, the red
 * inputs of the first 17 entries must rise strictly and become the grid, and the inputs of each
 * entry within the count must be on that grid. It stops at the first defect, logs one line for it
 * and leaves the record as it was.
 */
#include <gtest/gtest.h>

#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/gamut/lut3d_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using gamut_test::EntryOf;
using gamut_test::Lut;

using Mutation = void (*)(lut3d_info&);

// The mutation is a plain function pointer, so the lambdas in the table must not capture anything.
struct CheckCase {
  const char* name;
  Mutation mutate;
  bool verdict;
  const char* line;  // the one error line, or "" for none
};

// Every case starts from the 12-bit power-law LUT for gamma 2.2.
const CheckCase kCheckCases[] = {
    {"unchanged", [](lut3d_info&) {}, true, ""},
    {"count 16", [](lut3d_info& l) { l.num_entries = 16; }, false,
     "GamutMerge::CheckLut3D():86 Invalid num_entries is 16"},
    {"count 0", [](lut3d_info& l) { l.num_entries = 0; }, false,
     "GamutMerge::CheckLut3D():86 Invalid num_entries is 0"},
    {"count 17", [](lut3d_info& l) { l.num_entries = 17; }, true, ""},
    {"count above the capacity", [](lut3d_info& l) { l.num_entries = 4914; }, false,
     "GamutMerge::CheckLut3D():86 Invalid num_entries is 4914"},
    {"count of all ones", [](lut3d_info& l) { l.num_entries = 0xFFFFFFFFu; }, false,
     "GamutMerge::CheckLut3D():86 Invalid num_entries is -1"},
    {"entries beyond the count are not read",
     [](lut3d_info& l) {
       // With a count of 17 the last valid index is 16. Entry 17 would fail the grid test with its
       // 7s, so passing shows that the loop ends at the count.
       l.num_entries = 17;
       l.entries[17] = {7, 7, 7, 0, 0, 0};
     },
     true, ""},
    {"last entry off the grid but beyond the count",
     [](lut3d_info& l) {
       // The same limit at the upper end: a count of 4912 leaves index 4912 out. The next case
       // makes the same change with the full count and fails.
       l.num_entries = 4912;
       l.entries[4912].in_g = 4094;
     },
     true, ""},
    {"last entry off the grid", [](lut3d_info& l) { l.entries[4912].in_g = 4094; }, false,
     "GamutMerge::CheckLut3D():129 rValid 1 gValid 0 bValid 1"},
    {"equal grid values", [](lut3d_info& l) { l.entries[5].in_r = 1024; }, false,
     "GamutMerge::CheckLut3D():100 Invalid validValues[5] = 1024, validValues[4] = 1024"},
    {"falling top grid value", [](lut3d_info& l) { l.entries[16].in_r = 3000; }, false,
     "GamutMerge::CheckLut3D():100 Invalid validValues[16] = 3000, validValues[15] = 3840"},
    {"second grid value 0", [](lut3d_info& l) { l.entries[1].in_r = 0; }, false,
     "GamutMerge::CheckLut3D():100 Invalid validValues[1] = 0, validValues[0] = 0"},
    {"grid value 5000",
     [](lut3d_info& l) {
       // A value above 4095 is accepted because the grid only has to rise. The count is cut to 17
       // since later entries still hold 4095, which is no longer on the grid.
       l.num_entries = 17;
       l.entries[16].in_r = 5000;
     },
     true, ""},
    {"grid value 2^31 compares unsigned",
     [](lut3d_info& l) {
       // As a signed number 2^31 would be negative and so below the 3840 before it; passing proves
       // the unsigned comparison.
       l.num_entries = 17;
       l.entries[16].in_r = 2147483648u;
     },
     true, ""},
    {"grid value 2^31 before a smaller one",
     [](lut3d_info& l) {
       // Unsigned, 2^31 is a valid rise at index 15 and the fall comes at 16; a signed comparison
       // would already fail at 15. Only the printed text is signed, hence -2147483648.
       l.num_entries = 17;
       l.entries[15].in_r = 2147483648u;
     },
     false,
     "GamutMerge::CheckLut3D():100 Invalid validValues[16] = 4095, validValues[15] = -2147483648"},
    {"green off the grid", [](lut3d_info& l) { l.entries[EntryOf(15, 5, 0)].in_g = 100; }, false,
     "GamutMerge::CheckLut3D():129 rValid 1 gValid 0 bValid 1"},
    {"red and blue off the grid",
     [](lut3d_info& l) {
       // Entry 20 is red step 3 and green step 1. Its green input stays at 256, so the line shows
       // that the three channels are judged separately.
       l.entries[20].in_r = 300;
       l.entries[20].in_b = 5;
     },
     false, "GamutMerge::CheckLut3D():129 rValid 0 gValid 1 bValid 0"},
    {"a grid entry with green off the grid", [](lut3d_info& l) { l.entries[16].in_g = 17; }, false,
     "GamutMerge::CheckLut3D():129 rValid 1 gValid 0 bValid 1"},
    {"first entry off the grid only",
     [](lut3d_info& l) {
       // Only entry 30 is reported, with its blue at fault. Had the loop gone on to entry 40, a
       // second line with red at fault would follow.
       l.entries[30].in_b = 1;
       l.entries[40].in_r = 1;
     },
     false, "GamutMerge::CheckLut3D():129 rValid 1 gValid 1 bValid 0"},
    {"count before grid",
     [](lut3d_info& l) {
       // Both the count and the grid are bad; the line for the count shows which stage runs first.
       l.num_entries = 10;
       l.entries[3].in_r = 0;
     },
     false, "GamutMerge::CheckLut3D():86 Invalid num_entries is 10"},
    {"grid before entries",
     [](lut3d_info& l) {
       // A repeated low value in the grid hides the bad green input of entry 100, because the
       // entries are tested only after the grid has been accepted.
       l.entries[3].in_r = 0;
       l.entries[100].in_g = 100;
     },
     false, "GamutMerge::CheckLut3D():100 Invalid validValues[3] = 0, validValues[2] = 512"},
    {"outputs are not checked",
     [](lut3d_info& l) {
       for (lut3d_entry& e : l.entries) e.out_r = 0xFFFFFFFFu;
     },
     true, ""},
    {"header words are not checked",
     [](lut3d_info& l) {
       l.header[0] = 0xDEADBEEF;
       l.header[1] = 7;
       l.header[2] = 0;
     },
     true, ""},
    {"completeness is not checked",
     [](lut3d_info& l) {
       // All entries after the first 17 become copies of entry 0. Their inputs are on the grid, so
       // duplicates and missing nodes go unnoticed.
       for (int i = 17; i < kLut3DEntries; ++i) l.entries[i] = l.entries[0];
     },
     true, ""},
};

TEST(lut3d_check_test, first_defect_gives_its_line_and_false) {
  for (const CheckCase& c : kCheckCases) {
    Lut lut = gamut_test::PowerLawLut(2.2f, 12);
    c.mutate(*lut);
    // Copied after the mutation, so the comparison at the end shows only what the check itself
    // might have changed.
    const Lut before = gamut_test::CopyOf(*lut);
    vorn_test::LogCapture log;

    EXPECT_EQ(GamutMerge::CheckLut3D(*lut), c.verdict) << c.name;

    // An empty text stands for no error lines at all, not for one empty line.
    const gamut_test::Lines expected =
        *c.line == '\0' ? gamut_test::Lines{} : gamut_test::Lines{c.line};
    EXPECT_EQ(gamut_test::ErrorLines(log), expected) << c.name;
    EXPECT_TRUE(gamut_test::SameBytes(*lut, *before)) << c.name;
  }
}

// Ties the builder to the check: what Lut3D produces for either depth must be accepted without a
// log line. Gamma affects only the outputs, which the check ignores.
TEST(lut3d_check_test, both_built_grids_pass) {
  for (unsigned short depth : {10, 12}) {
    for (float gamma : {1.0f, 2.2f, 0.45f}) {
      vorn_test::LogCapture log;
      // The temporary LUT lives until the end of the full expression, so the reference passed to
      // the check stays valid during the call.
      EXPECT_TRUE(GamutMerge::CheckLut3D(*gamut_test::PowerLawLut(gamma, depth))) << depth;
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

}  // namespace
