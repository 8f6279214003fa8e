/*
 * Blends pairs of LUT records through GamutMerge::Lut3DInterpolate, and in places through
 * MapOutputs directly, then compares the result with worked values. A blend takes the count and
 * the input coordinates from the left record, mixes the outputs by weight and leaves the header of
 * the destination alone. Refused calls must leave the destination byte for byte as it was. The
 * debug handler is a static pointer shared by the whole process, so tests that watch the scope
 * calls install their own handler before they blend.
 */
#include "gamut/lut3d_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "display/debug_handler.h"
#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/gamut/lut3d_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"

namespace {

using gamut_test::EntryOf;
using gamut_test::Lines;
using gamut_test::Lut;
using gamut_test::Triple;

constexpr std::uint32_t kMax = 4294967295u;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A record of one entry whose three outputs are all `value`.
Lut OneEntry(std::uint32_t value) {
  Lut lut = gamut_test::ZeroLut();
  lut->num_entries = 1;
  // The three inputs differ from each other, so a swapped or dropped coordinate shows up in the
  // comparison.
  lut->entries[0] = {11, 22, 33, value, value, value};
  return lut;
}

struct ChannelCase {
  double weight;
  std::uint32_t left;
  std::uint32_t right;
  std::uint32_t result;
};

// Each result is (1 - weight) * left + weight * right, cut to a whole number and held within 0 and
// 2^32 - 1. For weight 1.5 with 1000 and 2000 that is -500 + 3000 = 2500. The infinite weights end
// in infinity minus infinity or infinity times 0; both are NaN, which becomes 0.
const ChannelCase kChannelCases[] = {
    {0.5, 1, 2, 1},  // 1.5 truncates
    // The fused step gives 9.999999999999998; two rounded products give 10.
    {0.8, 22, 7, 9},
    // Two rounded products give 9.999999999999998, the fused step 10.
    {1.0 / 3.0, 1, 28, 10},
    // A self-blend is not always the identity: 2.9999999999999996.
    {0.3, 3, 3, 2},
    {1.5, 1000, 2000, 2500},
    {1.5, 3000, 500, 0},  // −750 clamps to 0
    {-0.3, 1000, 100, 1270},
    {-0.3, 100, 1000, 0},  // −170 clamps to 0
    {2.0, 0, 3000000000u, kMax},
    // 0 and 1 are exact for every word.
    {0.0, kMax, 0, kMax},
    {0.0, 7, kMax, 7},
    {1.0, kMax, 5, 5},
    {1.0, 0, kMax, kMax},
    {kNaN, 1000, 2000, 0},
    {kInf, 1000, 2000, 0},
    {-kInf, 1000, 2000, 0},
    {kInf, 0, 0, 0},
};

TEST(lut3d_blend_test, each_channel_blends_in_the_fixed_order) {
  for (const ChannelCase& c : kChannelCases) {
    Lut left = OneEntry(c.left);
    Lut right = OneEntry(c.right);
    // OneEntry gives both sides the same inputs. Changing them on the right makes the check for
    // 11, 22, 33 below prove that the inputs come from the left.
    right->entries[0] = {901, 902, 903, c.right, c.right, c.right};
    Lut out = gamut_test::PatternLut(1);
    EXPECT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), c.weight), 0) << c.weight;
    EXPECT_EQ(out->num_entries, 1u);
    EXPECT_EQ(gamut_test::InputsOf(out->entries[0]), (Triple{11, 22, 33})) << c.weight;
    EXPECT_EQ(gamut_test::OutputsOf(out->entries[0]), (Triple{c.result, c.result, c.result}))
        << c.weight << " with " << c.left << " and " << c.right;
  }
}

// A quarter of the way from the 12-bit identity to the gamma-2.2 LUT.
TEST(lut3d_blend_test, quarter_way_to_gamma_2_2) {
  // One value per grid step, the same for each channel. Step 1 has 256 on the left and 1161 on the
  // right: 0.75 * 256 + 0.25 * 1161 = 482.25, which truncates to 482.
  const std::uint32_t blended[kLut3DGridSize] = {0,    482,  782,  1054, 1313, 1563,
                                                 1807, 2047, 2283, 2516, 2747, 2975,
                                                 3202, 3427, 3651, 3874, 4095};
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::PowerLawLut(2.2f, 12);
  Lut out = gamut_test::PatternLut(2);
  // The copy keeps the header words that stood in the destination before the call, since the blend
  // must neither mix nor copy headers.
  const Lut before = gamut_test::CopyOf(*out);

  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.25), 0);

  EXPECT_EQ(out->num_entries, 4913u);
  for (int h = 0; h < 3; ++h) EXPECT_EQ(out->header[h], before->header[h]);
  // Walks the red, green and blue axes of the cube in turn, with the other two channels held at 0.
  for (int k = 0; k < kLut3DGridSize; ++k) {
    EXPECT_EQ(out->entries[EntryOf(k, 0, 0)].out_r, blended[k]) << k;
    EXPECT_EQ(out->entries[EntryOf(0, k, 0)].out_g, blended[k]) << k;
    EXPECT_EQ(out->entries[EntryOf(0, 0, k)].out_b, blended[k]) << k;
  }
  EXPECT_EQ(gamut_test::InputsOf(out->entries[1]), (Triple{256, 0, 0}));
  EXPECT_EQ(gamut_test::OutputsOf(out->entries[1]), (Triple{482, 0, 0}));
  // Index 4912 is 17 * 17 * 17 - 1, the white corner, where both sides hold 4095 and the blend
  // must not lose a unit to truncation.
  EXPECT_EQ(gamut_test::InputsOf(out->entries[4912]), (Triple{4095, 4095, 4095}));
  EXPECT_EQ(gamut_test::OutputsOf(out->entries[4912]), (Triple{4095, 4095, 4095}));
}

// Entries pair by index; the inputs of `right` and the order of the nodes do not matter.
TEST(lut3d_blend_test, pairs_entries_by_index_only) {
  Lut left = gamut_test::LeftWithRandomOutputs(4, 100000);
  Lut right = gamut_test::LeftWithRandomOutputs(5, 100000);
  Lut other_inputs = gamut_test::CopyOf(*right);
  // If entries were matched by their coordinates, giving them all the same 77 would change the
  // result.
  for (lut3d_entry& e : other_inputs->entries) e.in_r = e.in_g = e.in_b = 77;
  // Both destinations start out equal because SameBytes also covers the header, which the blend
  // does not write.
  Lut out = gamut_test::ZeroLut();
  Lut out_other = gamut_test::ZeroLut();
  GamutMerge::MapOutputs(*left, *right, out.get(), 0.6);
  GamutMerge::MapOutputs(*left, *other_inputs, out_other.get(), 0.6);
  EXPECT_TRUE(gamut_test::SameBytes(*out, *out_other));
  EXPECT_EQ(gamut_test::InputsOf(out->entries[4000]), gamut_test::InputsOf(left->entries[4000]));
}

// With the destination also serving as an input, a word must be read before the blend overwrites
// it. Both in-place results are held against one written to a separate record.
TEST(lut3d_blend_test, out_may_be_either_input) {
  Lut left = gamut_test::LeftWithRandomOutputs(6, 4095);
  Lut right = gamut_test::PowerLawLut(0.8f, 12);
  Lut separate = gamut_test::PatternLut(3);
  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, separate.get(), 0.37), 0);
  Lut into_left = gamut_test::CopyOf(*left);
  Lut into_right = gamut_test::CopyOf(*right);
  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*into_left, *right, into_left.get(), 0.37), 0);
  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*left, *into_right, into_right.get(), 0.37), 0);
  // Headers are left out because each destination keeps its own. The comparison starts at
  // num_entries and runs for the size of the record less the header, so it relies on the header
  // being the first member with num_entries directly behind it.
  const auto entries_equal = [](const lut3d_info& a, const lut3d_info& b) {
    return std::memcmp(&a.num_entries, &b.num_entries, sizeof(lut3d_info) - sizeof a.header) == 0;
  };
  EXPECT_TRUE(entries_equal(*into_left, *separate));
  EXPECT_TRUE(entries_equal(*into_right, *separate));
}

TEST(lut3d_blend_test, empty_records_blend_to_an_empty_one) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  left->num_entries = right->num_entries = 0;
  Lut out = gamut_test::PatternLut(4);
  // Only the count may change: it becomes 0, while the entries and the header keep their old
  // contents. Two empty records are a valid blend, so the result is 0 and no error is logged.
  Lut expected = gamut_test::CopyOf(*out);
  expected->num_entries = 0;
  vorn_test::LogCapture log;
  EXPECT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.5), 0);
  EXPECT_TRUE(gamut_test::SameBytes(*out, *expected));
  EXPECT_EQ(gamut_test::ErrorLines(log), Lines{});
}

struct RefusalCase {
  std::uint32_t left_count;
  std::uint32_t right_count;
  const char* line;
};

// The counts must be equal before the capacity matters, so the capacity cases use the same count
// on both sides. The count is printed unsigned here, hence 4294967295 and not -1.
const RefusalCase kRefusalCases[] = {
    {4913, 4912,
     "GamutMerge::MapOutputs():399 left 4913 and right 4912 gamut entries do not match"},
    {0, 5, "GamutMerge::MapOutputs():399 left 0 and right 5 gamut entries do not match"},
    {4914, 4914, "GamutMerge::MapOutputs():403 Invalid num_entries 4914, above the capacity 4913"},
    {kMax, kMax,
     "GamutMerge::MapOutputs():403 Invalid num_entries 4294967295, above the capacity 4913"},
};

TEST(lut3d_blend_test, refusal_leaves_out_untouched_inside_one_scope) {
  for (const RefusalCase& c : kRefusalCases) {
    Lut left = gamut_test::Identity12();
    Lut right = gamut_test::Identity12();
    left->num_entries = c.left_count;
    right->num_entries = c.right_count;
    Lut out = gamut_test::PatternLut(5);
    const Lut before = gamut_test::CopyOf(*out);
    vorn_test::ScopedRecordingDebugHandler handler;
    vorn_test::LogCapture log;

    EXPECT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.5), -22) << c.line;
    // Called directly, MapOutputs shows the refusal only through its log line, which is why the
    // line is expected twice below.
    GamutMerge::MapOutputs(*left, *right, out.get(), 0.5);

    EXPECT_EQ(gamut_test::ErrorLines(log), (Lines{c.line, c.line}));
    EXPECT_TRUE(gamut_test::SameBytes(*out, *before)) << c.line;
    // The two calls are the enter and exit of Lut3DInterpolate. The refusal happens inside that
    // scope, and the direct MapOutputs call opens none of its own.
    EXPECT_EQ(handler.calls().size(), 2u) << c.line;
  }
}

TEST(lut3d_blend_test, null_out_is_refused) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  vorn_test::ScopedRecordingDebugHandler handler;
  vorn_test::LogCapture log;
  EXPECT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, nullptr, 0.5), -22);
  EXPECT_EQ(gamut_test::ErrorLines(log),
            Lines{"GamutMerge::MapOutputs():391 Invalid out, a null record"});
  // Even a null destination is refused inside the scope, so enter and exit are both recorded.
  EXPECT_EQ(handler.calls().size(), 2u);
}

TEST(lut3d_blend_test, scope_brackets_the_blend) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  Lut out = gamut_test::ZeroLut();
  vorn_test::ScopedRecordingDebugHandler handler;
  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.5), 0);
  const std::vector<display::RecordingDebugHandler::Call> calls = handler.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "ScopeEnter");
  EXPECT_EQ(calls[0].class_name, "GamutMerge");
  EXPECT_EQ(calls[0].function_name, "Lut3DInterpolate");
  EXPECT_EQ(calls[0].extra, "");
  EXPECT_EQ(calls[1].operation, "ScopeExit");
}

// A handler that hands the scope over to another one as it is entered.
class SwitchingHandler : public display::RecordingDebugHandler {
 public:
  // The next handler is held by plain pointer and not owned; it must outlive the blend that
  // switches to it.
  explicit SwitchingHandler(display::DebugHandler* next) : next_(next) {}
  void ScopeEnter(const char* class_name, const char* function_name, const char* extra) override {
    // The base class records the enter first, so this handler keeps its own call before it gives
    // up its place.
    display::RecordingDebugHandler::ScopeEnter(class_name, function_name, extra);
    display::DebugHandler::debug_handler_ = next_;
  }

 private:
  display::DebugHandler* next_;
};

TEST(lut3d_blend_test, handler_is_read_afresh_for_each_call) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::Identity12();
  Lut out = gamut_test::ZeroLut();
  vorn_test::ScopedRecordingDebugHandler exit_handler;
  SwitchingHandler enter_handler(&exit_handler);
  // Constructing exit_handler already installed it, so this assignment has to come afterwards for
  // the blend to enter through enter_handler.
  display::DebugHandler::debug_handler_ = &enter_handler;

  ASSERT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 0.5), 0);

  // One call on each side shows that the static pointer is read again for the exit. A pointer kept
  // from the enter would send both calls to enter_handler.
  ASSERT_EQ(enter_handler.calls().size(), 1u);
  EXPECT_EQ(enter_handler.calls()[0].operation, "ScopeEnter");
  ASSERT_EQ(exit_handler.calls().size(), 1u);
  EXPECT_EQ(exit_handler.calls()[0].operation, "ScopeExit");
}

TEST(lut3d_blend_test, null_handler_skips_the_scope) {
  Lut left = gamut_test::Identity12();
  Lut right = gamut_test::PowerLawLut(2.2f, 12);
  Lut out = gamut_test::ZeroLut();
  vorn_test::ScopedNullDebugHandler no_handler;
  EXPECT_EQ(GamutMerge::Lut3DInterpolate(*left, *right, out.get(), 1.0), 0);
  // A weight of 1 yields the right side unchanged: the gamma 2.2 curve maps 256 to 1161. The blend
  // itself does not depend on a handler being there.
  EXPECT_EQ(gamut_test::OutputsOf(out->entries[1]), (Triple{1161, 0, 0}));
}

}  // namespace
