// The four operation handlers: the order of their checks, their messages,
// and that a request they accept runs the algorithm in place on the host's
// buffers exactly as a direct call of the entry point does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamut_merge.h"
#include "pcc_assimilate.h"
#include "tests/algo/vorn_algo_fixtures.h"
#include "tests/support/log_capture.h"
#include "vorn_algo.h"
#include "vorn_data_structs.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;
using vorn::VornAlgo;
using Handler = int (VornAlgo::*)(const VornYatPayload&, VornYatPayload*);

// The family: what each handler requires and how it reports a length mismatch.
struct Member {
  // Becomes part of the expected log prefix, as in "VornAlgo::ProcessPccMerge():126", so it has to
  // match the name the handler logs, letter for letter.
  const char* function;
  vorn::VornYatOps op;
  Handler handler;
  std::uint32_t request_size;
  std::uint32_t reply_size;
  // The number the handler's length message carries after "():". Expected lines are compared as
  // whole strings, so this value and the one logged must change together.
  int length_line;
  const char* length_text;  // the text before the values
};

const Member kMembers[] = {
    {"ProcessPccMerge", vorn::kOpPccMerge, &VornAlgo::ProcessPccMerge, kPccRequestSize,
     kPccReplySize, 126, "len of Input params"},
    {"ProcessGamutMerge", vorn::kOpGamutMerge, &VornAlgo::ProcessGamutMerge, kGamutMergeRequestSize,
     kGamutReplySize, 156, "len of input params"},
    {"ProcessGamutInterpolate", vorn::kOpGamutInterpolate, &VornAlgo::ProcessGamutInterpolate,
     kGamutInterpolateRequestSize, kGamutReplySize, 223, "len of input params"},
    {"ProcessGamutMergeWithValidation", vorn::kOpGamutMergeWithValidation,
     &VornAlgo::ProcessGamutMergeWithValidation, kGamutMergeRequestSize, kGamutReplySize, 185,
     "len of input params"},
};

// Marks the one member that tests both addresses itself before VersionCheck. It therefore reports
// a missing struct with its own message, and needs a non-null reply address to get as far as the
// version check.
bool IsInterpolate(const Member& m) { return m.op == vorn::kOpGamutInterpolate; }

// Puts the four values in the order the handlers print them: request expected, request actual,
// reply expected, reply actual. For the pair {0, 0} on the first row the text reads "len of Input
// params exp <request_size> act 0 output exp <reply_size> act 0".
std::string LengthLine(const Member& m, std::uint32_t in_len, std::uint32_t out_len) {
  return Error(m.function, m.length_line,
               std::string(m.length_text) + " exp " + std::to_string(m.request_size) + " act " +
                   std::to_string(in_len) + " output exp " + std::to_string(m.reply_size) +
                   " act " + std::to_string(out_len));
}

// The line names VersionCheck and not the handler, so it reads the same whether the request or the
// reply was missing. PointerText renders the null address through the platform's own %p, which
// keeps the expectation independent of how the C library prints null.
std::string NullStructLine() {
  return Error("VersionCheck", 40, "Invalid params : p " + PointerText(nullptr));
}

// Both numbers are rendered as unsigned decimals. The largest version the tests pass, 0x7FFFFFFF,
// reads 2147483647 under a signed format as well, so the expectation does not depend on the
// signedness of the format.
std::string VersionLine(std::uint32_t expected, std::uint32_t actual) {
  return Error("VersionCheck", 45,
               "Invalid version : exp version " + std::to_string(expected) + ", actual version " +
                   std::to_string(actual));
}

// Runs a handler on blocks of the given shapes and reports status, lines and
// whether both blocks kept every byte.
struct Outcome {
  int status;
  Lines lines;
  // Compares the full blocks with copies taken before the call. With a null address in the
  // descriptor the handler never learns where that block is, so the flag then says something about
  // the other block only.
  bool untouched;
};

// What the descriptors and the version words claim. The blocks behind them keep the member's real
// sizes whatever in_len and out_len say, so a length above the real size is a false claim that the
// handler has to refuse before it reads that far. A null flag replaces the address and leaves the
// length as given.
struct Shape {
  std::uint32_t in_len, out_len;
  std::uint32_t request_version, reply_version;
  bool request_null, reply_null;
};

// Calls the handler through its member pointer on an object that was never initialised, so
// ProcessOps takes no part. The two blocks get different seeds, which gives them different
// patterns.
Outcome RunHandler(const Member& m, const Shape& s) {
  Block request(m.request_size, s.request_version, 0x41);
  Block reply(m.reply_size, s.reply_version, 0x42);
  const auto request_before = request.bytes();
  const auto reply_before = reply.bytes();
  VornYatPayload in = DescriptorOf(s.request_null ? nullptr : request.data(), s.in_len);
  VornYatPayload out = DescriptorOf(s.reply_null ? nullptr : reply.data(), s.out_len);
  VornAlgo algo;
  // Capture begins right before the call, so the rendered lines are those of this one handler run.
  vorn_test::LogCapture log;
  // The parentheses around algo.*m.handler are required, because a call binds tighter than the .*
  // operator.
  const int status = (algo.*m.handler)(in, &out);
  return {status, Rendered(log),
          request.bytes() == request_before && reply.bytes() == reply_before};
}

class vorn_algo_handlers_test : public ::testing::Test {
 protected:
  // As a fixture member it is built before each test body and destroyed after it, so the level is
  // read again for every test and the property is cleared even when an ASSERT leaves the body
  // early.
  ScopedLogLevel level_{"1"};
};

// One message with both pairs, and nothing further: the payloads are null and
// the versions wrong, yet no other line appears.
TEST_F(vorn_algo_handlers_test, a_wrong_length_is_reported_once_with_both_pairs) {
  for (const Member& m : kMembers) {
    const std::uint32_t in_ok = m.request_size, out_ok = m.reply_size;
    // In order: reply one byte short, request one byte long, both wrong by 4 in opposite
    // directions so that their sum is still right, both zero, the two sizes swapped, and the
    // request's size given for both. The last two count as mismatches because a request holds two
    // inputs and is larger than its reply.
    const std::uint32_t pairs[][2] = {
        {in_ok, out_ok - 1}, {in_ok + 1, out_ok}, {in_ok - 4, out_ok + 4}, {0, 0},
        {out_ok, in_ok},     {in_ok, in_ok},
    };
    for (const auto& pair : pairs) {
      // Versions 1 and 2 and the null addresses would each cause a further line if the handler
      // went on after the length check. The untouched flag is left unchecked, since neither
      // block's address is handed over.
      const Outcome o = RunHandler(m, {pair[0], pair[1], 1, 2, true, true});
      EXPECT_EQ(o.status, vorn::kStatusInvalid) << m.function;
      EXPECT_EQ(o.lines, Lines{LengthLine(m, pair[0], pair[1])}) << m.function;
    }
  }
}

TEST_F(vorn_algo_handlers_test, a_missing_struct_is_refused) {
  struct Case {
    bool request_null, reply_null;
  };
  for (const Member& m : kMembers) {
    // Lengths and versions are right in all three cases, so the null address is the sole reason to
    // refuse. With both missing, one line is still expected: the first failed test ends the
    // handler.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
      const Outcome o = RunHandler(m, {m.request_size, m.reply_size, m.request_size, m.reply_size,
                                       c.request_null, c.reply_null});
      EXPECT_EQ(o.status, vorn::kStatusInvalid) << m.function;
      // The interpolation tests both whole addresses before VersionCheck sees either.
      const Lines expected =
          IsInterpolate(m)
              ? Lines{Error(m.function, 228, "input payload and/or output payload is null")}
              : Lines{NullStructLine()};
      EXPECT_EQ(o.lines, expected) << m.function << " request null " << c.request_null;
      EXPECT_TRUE(o.untouched) << m.function;
    }
  }
}

// A reply whose version the host did not preset: one line with the reply's
// size and the word found, and the reply keeps every byte.
TEST_F(vorn_algo_handlers_test, the_reply_version_must_be_preset) {
  for (const Member& m : kMembers) {
    // Zero, one less than the right value, the size of the other struct, and a very large number.
    // The request's size is there to show a handler that checks the reply against the wrong
    // struct. The request itself is in order, so the check does reach the reply.
    for (const std::uint32_t version : {0u, m.reply_size - 1, m.request_size, 0x7FFFFFFFu}) {
      const Outcome o =
          RunHandler(m, {m.request_size, m.reply_size, m.request_size, version, false, false});
      EXPECT_EQ(o.status, vorn::kStatusInvalid) << m.function;
      EXPECT_EQ(o.lines, Lines{VersionLine(m.reply_size, version)}) << m.function;
      EXPECT_TRUE(o.untouched) << m.function;
    }
  }
}

// A wrong request version ends the handler before the reply is looked at:
// the reply here is missing, and still only the request's line appears.
TEST_F(vorn_algo_handlers_test, a_wrong_request_version_ends_before_the_reply_is_tested) {
  for (const Member& m : kMembers) {
    // The value 24 is the descriptor's version, which must not pass as a struct version; the
    // reply's size must not pass for the request either.
    for (const std::uint32_t version : {0u, m.request_size + 1, m.reply_size, 24u}) {
      Block request(m.request_size, version);
      const auto before = request.bytes();
      VornYatPayload in = DescriptorOf(request.data(), m.request_size);
      // For the three members that leave the null test to VersionCheck, looking at this reply
      // would add the null line to the log or put it in place of the version line.
      VornYatPayload out = DescriptorOf(nullptr, m.reply_size);
      if (IsInterpolate(m)) out.payload = 8;  // passes the null test, then is never read
      VornAlgo algo;
      vorn_test::LogCapture log;
      EXPECT_EQ((algo.*m.handler)(in, &out), vorn::kStatusInvalid) << m.function;
      EXPECT_EQ(Rendered(log), Lines{VersionLine(m.request_size, version)}) << m.function;
      EXPECT_EQ(request.bytes(), before);
    }
  }
}

// A full request through ProcessOps writes exactly what the entry point
// writes when called straight on copies of the same structs.
TEST_F(vorn_algo_handlers_test, a_pcc_merge_writes_what_the_entry_point_writes) {
  // The tests that go through ProcessOps need an initialised object; the direct handler calls
  // above do not.
  auto algo = InitialisedAlgo();
  auto request = PccRequest();
  const auto request_before = CopyOf(*request);
  auto reply = PccReply();
  // The copy is taken from the preset reply before either call, so bytes the algorithm leaves
  // alone hold the same pattern on both sides. A stray write by the handler outside pcc_out then
  // shows as a difference.
  auto expected = CopyOf(*reply);
  const int expected_status =
      PCCAssimilate::AssimilatePair(request->pcc_left, request->pcc_right, expected->pcc_out);

  VornYatPayload out = DescriptorOf(*reply);
  EXPECT_EQ(algo->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), expected_status);
  // Without this check the test would also pass if both calls failed in the same way.
  EXPECT_EQ(expected_status, vorn::kStatusOk);
  EXPECT_TRUE(SameBytes(*reply, *expected)) << "reply, its version and reserved word included";
  EXPECT_TRUE(SameBytes(*request, *request_before)) << "the request is only read";
}

TEST_F(vorn_algo_handlers_test, a_gamut_merge_writes_what_the_entry_point_writes) {
  auto algo = InitialisedAlgo();
  auto request = GamutMergeRequest();
  const auto request_before = CopyOf(*request);
  // Both operations are held to the same direct Lut3DMerge result: for LUTs that pass, validation
  // may change neither a byte of the reply nor add a log line.
  for (const vorn::VornYatOps op : {vorn::kOpGamutMerge, vorn::kOpGamutMergeWithValidation}) {
    auto reply = GamutReply();
    auto expected = CopyOf(*reply);
    const int expected_status = GamutMerge::Lut3DMerge(
        request->gamut_info_left, request->gamut_info_right, &expected->gamut_info_out);
    ASSERT_EQ(expected_status, vorn::kStatusOk);
    VornYatPayload out = DescriptorOf(*reply);
    // Opened after the direct call, so that anything the direct call logs is not counted against
    // the handler.
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(op, DescriptorOf(*request), &out), vorn::kStatusOk) << "op " << op;
    EXPECT_TRUE(SameBytes(*reply, *expected)) << "op " << op;
    EXPECT_TRUE(SameBytes(*request, *request_before)) << "op " << op;
    EXPECT_EQ(Rendered(log), Lines{}) << "op " << op;
  }
}

// The weight goes to the blend as the host wrote it, inside [0, 1] or not.
TEST_F(vorn_algo_handlers_test, an_interpolation_passes_the_weight_unchanged) {
  auto algo = InitialisedAlgo();
  std::vector<std::unique_ptr<vorn::gamut_merge_output>> replies;
  // Two weights outside the range, both of its ends and one inside. The direct call gets the same
  // raw value, so a weight altered on the way shows wherever the blend gives different bytes for
  // it.
  for (const double weight : {-0.5, 0.0, 0.3, 1.0, 1.5}) {
    auto request = GamutInterpolateRequest(weight);
    const auto request_before = CopyOf(*request);
    auto reply = GamutReply();
    auto expected = CopyOf(*reply);
    const int expected_status = GamutMerge::Lut3DInterpolate(
        request->gamut_info_left, request->gamut_info_right, &expected->gamut_info_out, weight);
    ASSERT_EQ(expected_status, vorn::kStatusOk);
    VornYatPayload out = DescriptorOf(*reply);
    EXPECT_EQ(algo->ProcessOps(vorn::kOpGamutInterpolate, DescriptorOf(*request), &out),
              vorn::kStatusOk);
    EXPECT_TRUE(SameBytes(*reply, *expected)) << "weight " << weight;
    EXPECT_TRUE(SameBytes(*request, *request_before)) << "weight " << weight;
    // Must stay the last use of reply in the loop, which is null after the move. The vector keeps
    // the order of the weights, so front() belongs to -0.5 and back() to 1.5.
    replies.push_back(std::move(reply));
  }
  // Guards the comparisons above: if the weight had no effect on the output, they would pass even
  // with a handler that dropped it.
  EXPECT_FALSE(SameBytes(*replies.front(), *replies.back())) << "-0.5 and 1.5 blend differently";
}

// The descriptor's own version and its prop are not looked at on this road.
TEST_F(vorn_algo_handlers_test, the_descriptor_version_and_prop_are_ignored) {
  auto algo = InitialisedAlgo();
  auto pcc = PccRequest();
  auto merge = GamutMergeRequest();
  auto blend = GamutInterpolateRequest(0.25);
  struct Request {
    vorn::VornYatOps op;
    void* data;
    std::uint32_t size;
  };
  const Request requests[] = {
      {vorn::kOpPccMerge, pcc.get(), kPccRequestSize},
      {vorn::kOpGamutMerge, merge.get(), kGamutMergeRequestSize},
      {vorn::kOpGamutInterpolate, blend.get(), kGamutInterpolateRequestSize},
      {vorn::kOpGamutMergeWithValidation, merge.get(), kGamutMergeRequestSize}};
  for (const Request& r : requests) {
    const std::uint32_t reply_size = r.op == vorn::kOpPccMerge ? kPccReplySize : kGamutReplySize;
    // The baseline comes from a well-formed descriptor. Both Blocks use the same default seed, so
    // the bytes the operation leaves alone agree, and the replies can be compared whole.
    Block clean_reply(reply_size, reply_size);
    VornYatPayload clean_out = DescriptorOf(clean_reply.data(), reply_size);
    const int clean_status = algo->ProcessOps(r.op, DescriptorOf(r.data, r.size), &clean_out);
    ASSERT_EQ(clean_status, vorn::kStatusOk) << "op " << r.op;

    for (const std::uint32_t version : {0u, 23u, 0xFFFFFFFFu}) {
      Block reply(reply_size, reply_size);
      VornYatPayload in = DescriptorOf(r.data, r.size);
      VornYatPayload out = DescriptorOf(reply.data(), reply_size);
      in.version = out.version = version;
      // Sets bits in both 32-bit halves of prop, the lowest and the highest bit included, so a
      // test of either half would notice it.
      in.prop = out.prop = 0xFFFFFFFF80000001ull;
      EXPECT_EQ(algo->ProcessOps(r.op, in, &out), clean_status)
          << "op " << r.op << " version " << version;
      EXPECT_EQ(reply.bytes(), clean_reply.bytes()) << "op " << r.op << " version " << version;
    }
  }
}

// The defect CheckLut3D finds shows as its own line, then the handler's.
TEST_F(vorn_algo_handlers_test, the_validated_merge_refuses_the_first_defective_lut) {
  const std::string left_refused =
      Error("ProcessGamutMergeWithValidation", 202, "check lut3d failed for gamut_info_left");
  const std::string right_refused =
      Error("ProcessGamutMergeWithValidation", 206, "check lut3d failed for gamut_info_right");
  // CheckLut3D logs under the class GamutMerge, while the line that names the refused side comes
  // from the handler, hence the two helpers.
  const std::string few_entries = GamutError("CheckLut3D", 86, "Invalid num_entries is 5");
  const std::string flat_grid =
      GamutError("CheckLut3D", 100, "Invalid validValues[3] = 512, validValues[2] = 512");
  const std::string off_grid = GamutError("CheckLut3D", 129, "rValid 1 gValid 0 bValid 1");

  // The spoilers are plain function pointers, so the lambdas below have to stay free of captures
  // to convert to them. The no-op "keep" lets the loop call both without a test for null.
  struct Case {
    const char* name;
    void (*spoil_left)(lut3d_info&);
    void (*spoil_right)(lut3d_info&);
    Lines lines;
  };
  auto few = [](lut3d_info& lut) { lut.num_entries = 5; };
  // Entry 3 takes over the 512 of entry 2, so two neighbouring grid values are equal; that is why
  // the expected line shows 512 twice.
  auto flat = [](lut3d_info& lut) { lut.entries[3].in_r = lut.entries[2].in_r; };
  // One step off in green alone: the expected line accordingly reports 0 for g and 1 for r and b.
  auto off = [](lut3d_info& lut) { lut.entries[400].in_g += 1; };
  auto keep = [](lut3d_info&) {};
  // The first row spoils each side differently, so the log tells which was checked first: the left
  // defect is reported and the flat grid on the right never is. The last two rows show that the
  // right side is reached once the left passes.
  const Case cases[] = {
      {"both defective", few, flat, {few_entries, left_refused}},
      {"left defective", flat, keep, {flat_grid, left_refused}},
      {"right defective", keep, off, {off_grid, right_refused}},
      {"right too short", keep, few, {few_entries, right_refused}},
  };
  auto algo = InitialisedAlgo();
  for (const Case& c : cases) {
    // Built anew for each case, since the spoilers change the request in place. The copy for the
    // comparison is taken after spoiling, as it has to show what the call itself changes.
    auto request = GamutMergeRequest();
    c.spoil_left(request->gamut_info_left);
    c.spoil_right(request->gamut_info_right);
    const auto request_before = CopyOf(*request);
    auto reply = GamutReply();
    const auto reply_before = CopyOf(*reply);
    VornYatPayload out = DescriptorOf(*reply);
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(vorn::kOpGamutMergeWithValidation, DescriptorOf(*request), &out),
              vorn::kStatusInvalid)
        << c.name;
    EXPECT_EQ(Rendered(log), c.lines) << c.name;
    // The reply keeps its preset bytes because both LUTs are checked before the merge writes
    // anything.
    EXPECT_TRUE(SameBytes(*reply, *reply_before)) << c.name;
    EXPECT_TRUE(SameBytes(*request, *request_before)) << c.name;
  }
}

// Without validation the same requests go straight to the merge, which
// answers for itself; its status comes back unchanged, -22 included.
TEST_F(vorn_algo_handlers_test, the_plain_merge_passes_any_request_to_the_merge) {
  struct Case {
    const char* name;
    void (*spoil)(vorn::gamut_merge_input&);
    int status;
  };
  // The first row uses the same count of 5 that the validated merge refuses, and here it succeeds.
  // The other two go one past a limit, where the merge itself refuses.
  const Case cases[] = {
      {"left too short for the validation",
       [](vorn::gamut_merge_input& r) { r.gamut_info_left.num_entries = 5; }, vorn::kStatusOk},
      {"right count beyond the record",
       [](vorn::gamut_merge_input& r) { r.gamut_info_right.num_entries = kLut3DEntries + 1; },
       vorn::kStatusInvalid},
      {"left output beyond the value limit",
       [](vorn::gamut_merge_input& r) {
         r.gamut_info_left.entries[7].out_b = kLut3DValueLimit + 1;
       },
       vorn::kStatusInvalid},
  };
  auto algo = InitialisedAlgo();
  for (const Case& c : cases) {
    auto request = GamutMergeRequest();
    c.spoil(*request);
    auto reply = GamutReply();
    auto expected = CopyOf(*reply);
    Lines expected_lines;
    {
      // The inner block ends this capture before the one for ProcessOps begins, so the lines of
      // the direct call and of the handler are collected separately.
      vorn_test::LogCapture direct_log;
      ASSERT_EQ(GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right,
                                       &expected->gamut_info_out),
                c.status)
          << c.name;
      expected_lines = Rendered(direct_log);
    }
    VornYatPayload out = DescriptorOf(*reply);
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(vorn::kOpGamutMerge, DescriptorOf(*request), &out), c.status)
        << c.name;
    EXPECT_EQ(Rendered(log), expected_lines) << c.name;
    // Checked for refused requests too: whatever the merge wrote before it gave up, or did not
    // write, has to be the same on both roads.
    EXPECT_TRUE(SameBytes(*reply, *expected)) << c.name;
  }
}

TEST_F(vorn_algo_handlers_test, an_interpolation_the_blend_refuses_answers_its_status) {
  auto algo = InitialisedAlgo();
  auto request = GamutInterpolateRequest(0.5);
  // The count differs from the left side's 4913, which the blend requires to match. Length and
  // version are still right, so the handler's own checks pass and the refusal comes from the
  // blend.
  request->gamut_info_right.num_entries = 100;
  auto reply = GamutReply();
  const auto reply_before = CopyOf(*reply);
  VornYatPayload out = DescriptorOf(*reply);
  vorn_test::LogCapture log;
  EXPECT_EQ(algo->ProcessOps(vorn::kOpGamutInterpolate, DescriptorOf(*request), &out),
            vorn::kStatusInvalid);
  // A single line is expected, from the blend; the handler hands the status on without a message
  // of its own.
  EXPECT_EQ(Rendered(log), Lines{GamutError("MapOutputs", 399,
                                            "left 4913 and right 100 gamut entries do not match")});
  EXPECT_TRUE(SameBytes(*reply, *reply_before));
}

// Called directly, the handlers need no Init: they read no member.
TEST_F(vorn_algo_handlers_test, handlers_called_directly_ignore_the_object_state) {
  VornAlgo algo;  // never initialised
  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  EXPECT_EQ(algo.ProcessPccMerge(DescriptorOf(*request), &out), vorn::kStatusOk);
  // A second handler on the same uninitialised object, this time one with its own null test and a
  // weight to pass on.
  auto blend = GamutInterpolateRequest(0.5);
  auto blend_reply = GamutReply();
  VornYatPayload blend_out = DescriptorOf(*blend_reply);
  EXPECT_EQ(algo.ProcessGamutInterpolate(DescriptorOf(*blend), &blend_out), vorn::kStatusOk);
}

}  // namespace
