/*
 * Starts from two valid 12-bit identity records, alters a few words, and checks which inputs the
 * merge accepts and which it refuses. One table drives both tests: the first calls the limit check
 * directly, the second feeds the refused cases to the two merge entry points. The expected line
 * doubles as the verdict, an empty one meaning acceptance. Log lines are compared verbatim, so a
 * change to the wording or to the number after "MapOutputs():" fails both tests.
 */
#include "gamut/lut3d_limits.h"

#include <gtest/gtest.h>

#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/gamut/lut3d_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using gamut_test::EntryOf;
using gamut_test::Lut;

using Mutation = void (*)(lut3d_info& left, lut3d_info& right);

struct LimitCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Both tests
  // apply it to freshly built records, which keeps one case from leaking into the next.
  Mutation mutate;
  const char* line;  // the refusal, or "" when the inputs are within the limits
};

// Every case starts from `left` and `right` both the 12-bit identity.
const LimitCase kLimitCases[] = {
    {"right count at the capacity", [](lut3d_info&, lut3d_info&) {}, ""},
    {"right count above the capacity", [](lut3d_info&, lut3d_info& r) { r.num_entries = 4914; },
     "GamutMerge::MapOutputs():262 Invalid right num_entries 4914, above the capacity 4913"},
    {"right count of all ones", [](lut3d_info&, lut3d_info& r) { r.num_entries = 0xFFFFFFFFu; },
     "GamutMerge::MapOutputs():262 Invalid right num_entries 4294967295, above the capacity 4913"},
    {"grid at the limit", [](lut3d_info&, lut3d_info& r) { r.entries[16].in_r = 4096; }, ""},
    {"top grid value above the limit",
     [](lut3d_info&, lut3d_info& r) { r.entries[16].in_r = 4097; },
     "GamutMerge::MapOutputs():265 Invalid validValues[16] = 4097, above the limit 4096"},
    {"first grid value above the limit",
     [](lut3d_info&, lut3d_info& r) { r.entries[0].in_r = 5000; },
     "GamutMerge::MapOutputs():265 Invalid validValues[0] = 5000, above the limit 4096"},
    {"grid read even with no entries",
     [](lut3d_info&, lut3d_info& r) {
       // The 17 grid values come from the first 17 entries of `right` whatever its count says, so
       // a count of 0 does not excuse a bad one.
       r.num_entries = 0;
       // As a signed 32-bit number this would be negative and pass an upper limit; the refusal
       // shows that the comparison is unsigned.
       r.entries[3].in_r = 0x80000000u;
     },
     "GamutMerge::MapOutputs():265 Invalid validValues[3] = 2147483648, above the limit 4096"},
    {"falling grid", [](lut3d_info&, lut3d_info& r) { r.entries[5].in_r = 1000; },
     "GamutMerge::MapOutputs():268 Invalid validValues[5] = 1000, below validValues[4] = 1024"},
    {"falling top of the grid", [](lut3d_info&, lut3d_info& r) { r.entries[16].in_r = 3839; },
     "GamutMerge::MapOutputs():268 Invalid validValues[16] = 3839, below validValues[15] = 3840"},
    // Equal neighbours and a first value above the second leave the tables in
    // bounds; what they do to the result is the merge's business.
    {"equal grid values", [](lut3d_info&, lut3d_info& r) { r.entries[16].in_r = 3840; }, ""},
    {"first grid value above the second",
     [](lut3d_info&, lut3d_info& r) { r.entries[0].in_r = 300; }, ""},
    {"right input above the limit",
     [](lut3d_info&, lut3d_info& r) { r.entries[EntryOf(15, 5, 0)].in_g = 4097; },
     "GamutMerge::MapOutputs():272 Invalid right entries[100] input (3840, 4097, 0), above the "
     "limit "
     "4096"},
    {"right input of all ones",
     [](lut3d_info&, lut3d_info& r) { r.entries[4912].in_b = 0xFFFFFFFFu; },
     "GamutMerge::MapOutputs():272 Invalid right entries[4912] input (4095, 4095, 4294967295), "
     "above the limit 4096"},
    {"right input beyond the count",
     [](lut3d_info&, lut3d_info& r) {
       // Valid indices now end at 4911, so entry 4912 is the first one past the count. The same
       // value in the same place is refused in the case above, where the count is 4913.
       r.num_entries = 4912;
       r.entries[4912].in_b = 0xFFFFFFFFu;
     },
     ""},
    {"left output at the limit",
     [](lut3d_info& l, lut3d_info&) {
       // The limit is inclusive, one more than 4095, the top 12-bit code value.
       gamut_test::SetOutputs(l.entries[7], {4096, 4096, 4096});
     },
     ""},
    {"left output above the limit",
     [](lut3d_info& l, lut3d_info&) { l.entries[4912].out_b = 4097; },
     "GamutMerge::MapOutputs():276 Invalid left entries[4912] output (4095, 4095, 4097), above the "
     "limit 4096"},
    {"left output of all ones",
     [](lut3d_info& l, lut3d_info&) { l.entries[0].out_r = 0xFFFFFFFFu; },
     "GamutMerge::MapOutputs():276 Invalid left entries[0] output (4294967295, 0, 0), above the "
     "limit 4096"},
    {"left output beyond the count of right",
     [](lut3d_info& l, lut3d_info& r) {
       // The count of `right` also bounds how much of `left` is checked: indices 0 to 16 here, so
       // the 5000 in entry 17 goes unseen.
       r.num_entries = 17;
       l.entries[17].out_g = 5000;
     },
     ""},
    {"left count is not a limit", [](lut3d_info& l, lut3d_info&) { l.num_entries = 0xFFFFFFFFu; },
     ""},
    {"first refusal only",
     [](lut3d_info& l, lut3d_info& r) {
       // Three words are bad at once, but the grid is checked before the entries: 100 at grid
       // index 2 is below 256 at index 1, and that alone is reported.
       r.entries[100].in_r = 9999;
       l.entries[0].out_r = 9999;
       r.entries[2].in_r = 100;
     },
     "GamutMerge::MapOutputs():268 Invalid validValues[2] = 100, below validValues[1] = 256"},
};

TEST(lut3d_limits_test, first_value_beyond_its_limit_is_named) {
  for (const LimitCase& c : kLimitCases) {
    Lut left = gamut_test::Identity12();
    Lut right = gamut_test::Identity12();
    c.mutate(*left, *right);
    vorn_test::LogCapture log;
    const bool within = *c.line == '\0';
    EXPECT_EQ(gamut::MergeInputsWithinLimits(*left, *right), within) << c.name;
    // An accepted case must log nothing. It needs the empty list, since a list built from "" would
    // hold one empty line.
    EXPECT_EQ(gamut_test::ErrorLines(log), within ? gamut_test::Lines{} : gamut_test::Lines{c.line})
        << c.name;
  }
}

// A refused merge writes not one word of `out`, through either entry point.
TEST(lut3d_limits_test, refused_merge_leaves_out_untouched) {
  for (const LimitCase& c : kLimitCases) {
    // Acceptance here does not promise a completed merge: equal grid values pass the limits, yet a
    // sample in the flat cell can still stop the merge later.
    if (*c.line == '\0') continue;
    Lut left = gamut_test::Identity12();
    Lut right = gamut_test::Identity12();
    c.mutate(*left, *right);
    // Seeded bytes rather than zeros, so that a stray write of 0 would show up too.
    Lut out = gamut_test::PatternLut(11);
    const Lut before = gamut_test::CopyOf(*out);
    {
      // Each entry point gets its own capture; a shared one would hold two lines after the second
      // call.
      vorn_test::LogCapture log;
      EXPECT_EQ(GamutMerge::Lut3DMerge(*left, *right, out.get()), -22) << c.name;
      EXPECT_EQ(gamut_test::ErrorLines(log), gamut_test::Lines{c.line}) << c.name;
    }
    {
      vorn_test::LogCapture log;
      // This form reports no status, so the log line and the unchanged bytes are the only evidence
      // of its refusal.
      GamutMerge::MapOutputs(*left, *right, out.get());
      EXPECT_EQ(gamut_test::ErrorLines(log), gamut_test::Lines{c.line}) << c.name;
    }
    // One comparison covers both calls, including the count and header. A merge stopped by a
    // missing vertex differs: by then it has already written the count and the inputs.
    EXPECT_TRUE(gamut_test::SameBytes(*out, *before)) << c.name;
  }
}

}  // namespace
