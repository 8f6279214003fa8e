// The inner object: its factory, its state, its dispatch and its property
// operations.
#include "vorn_algo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "tests/algo/vorn_algo_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"
#include "vorn_algo_interface.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;
using vorn::VornAlgo;
using vorn::VornYatOps;
using Calls = std::vector<display::RecordingDebugHandler::Call>;

// Lets a test send any integer as an operation, including ones that dispatch does not support,
// such as -1 or INT_MAX.
VornYatOps Op(int code) { return static_cast<VornYatOps>(code); }

// The one text an unsupported operation code gives the host's debug handler.
std::string UnsupportedOpText(int code) {
  return "VornAlgo::ProcessOps: Unsupported ProcessOps op " + std::to_string(code);
}

// The refusal line for both causes. An init_done of 0 with a real address means the object was not
// initialised; 1 with a null address means the reply descriptor was missing.
std::string ProcessOpsRefused(int init_done, const void* out) {
  return Error(
      "ProcessOps", 106,
      "Invalid params init_done_ " + std::to_string(init_done) + " output " + PointerText(out));
}

// Builds a descriptor whose 64-bit prop carries the id in its low half and arbitrary filler in its
// high half. For example, id 42 with high bytes 0x12345678 gives 0x123456780000002A, which must
// still be read as 42.
VornYatPayload PropertyDescriptor(std::uint32_t version, std::int32_t id,
                                  std::uint32_t high_bytes) {
  VornYatPayload p{};
  p.version = version;
  // The id goes through an unsigned 32-bit type first. Widening -1 directly to 64 bits would
  // extend its sign and set the whole high half, which would hide the value of high_bytes.
  p.prop = (std::uint64_t{high_bytes} << 32) | static_cast<std::uint32_t>(id);
  return p;
}

TEST(vorn_algo_test, factory_serves_only_version_2_0) {
  struct Case {
    int major, minor;
    bool served;
  };
  // Both numbers must match exactly. 2 + (1 << 16) is 65538, whose low 16 bits are 2, so a
  // comparison on a truncated major would wrongly serve it; {0, 2} catches swapped arguments.
  const Case cases[] = {{2, 0, true},        {2, 1, false},
                        {1, 0, false},       {3, 0, false},
                        {0, 0, false},       {-2, 0, false},
                        {2, -1, false},      {0, 2, false},
                        {INT_MIN, 0, false}, {2 + (1 << 16), 0, false},
                        {2, INT_MAX, false}};
  for (const Case& c : cases) {
    // The caller owns what the factory returns, so the unique_ptr deletes the served object, while
    // a refusal leaves it null.
    std::unique_ptr<vorn::VornAlgoInterface> algo(GetVornAlgoInterface(c.major, c.minor));
    EXPECT_EQ(algo != nullptr, c.served) << c.major << "." << c.minor;
  }
}

TEST(vorn_algo_test, each_object_is_new_and_keeps_its_own_state) {
  ScopedLogLevel level("1");
  std::unique_ptr<vorn::VornAlgoInterface> first(GetVornAlgoInterface(2, 0));
  std::unique_ptr<vorn::VornAlgoInterface> second(GetVornAlgoInterface(2, 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Init(""), 0);
  EXPECT_EQ(second->Init(""), 0);
  // Only the first object is taken back out of its initialised state. If the two shared that
  // state, the second would be refused below as well.
  EXPECT_EQ(first->DeInit(), 0);

  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  // The capture starts after both factory calls, because at level 1 each of them writes a creation
  // line that would break the exact comparison.
  vorn_test::LogCapture log;
  EXPECT_EQ(first->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out),
            vorn::kStatusInvalid);
  EXPECT_EQ(Rendered(log), Lines{ProcessOpsRefused(0, &out)});
  EXPECT_EQ(second->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), vorn::kStatusOk);
}

TEST(vorn_algo_test, init_and_deinit_answer_0_in_any_order) {
  VornAlgo algo;
  // DeInit before any Init, a second Init without a DeInit between them and a repeated DeInit must
  // all answer 0. The text handed to Init makes no difference to the answer, whether empty or 1000
  // characters long.
  EXPECT_EQ(algo.DeInit(), 0);
  EXPECT_EQ(algo.Init(""), 0);
  EXPECT_EQ(algo.Init("any text at all"), 0);
  EXPECT_EQ(algo.DeInit(), 0);
  EXPECT_EQ(algo.DeInit(), 0);
  EXPECT_EQ(algo.Init(std::string(1000, 'x')), 0);
}

// Every operation request on an object that is not initialised is refused
// before dispatch, whatever the code; no handler runs and nothing is written.
TEST(vorn_algo_test, requests_without_init_are_refused_before_dispatch) {
  // Level 1 keeps the entry line out of the log, so the refusal is the only line expected.
  ScopedLogLevel level("1");
  vorn_test::ScopedRecordingDebugHandler debug;
  enum class State { kNew, kInitThenDeInit, kDeInitOnly };
  for (const State state : {State::kNew, State::kInitThenDeInit, State::kDeInitOnly}) {
    // Codes 2 to 5 are mixed with codes that dispatch does not support, to show that the missing
    // initialisation is what decides.
    for (const int code : {2, 3, 4, 5, 0, 1, 6, -1}) {
      VornAlgo algo;
      if (state == State::kInitThenDeInit) algo.Init("");
      // kInitThenDeInit and kDeInitOnly both pass here, so DeInit must leave the object
      // uninitialised whether or not Init ran before it.
      if (state != State::kNew) algo.DeInit();
      auto request = PccRequest();
      auto reply = PccReply();
      // Copied before the request so that the comparison after it can prove that the refused call
      // left the reply alone.
      const auto reply_before = CopyOf(*reply);
      VornYatPayload out = DescriptorOf(*reply);
      vorn_test::LogCapture log;
      EXPECT_EQ(algo.ProcessOps(Op(code), DescriptorOf(*request), &out), vorn::kStatusInvalid);
      EXPECT_EQ(Rendered(log), Lines{ProcessOpsRefused(0, &out)}) << "op " << code;
      EXPECT_TRUE(SameBytes(*reply, *reply_before)) << "op " << code;
    }
  }
  // Codes 0, 1, 6 and -1 would each have been reported to the host if dispatch had been reached,
  // so an empty record proves the order of the checks.
  EXPECT_EQ(debug.calls().size(), 0u);
}

TEST(vorn_algo_test, a_null_reply_descriptor_is_refused_before_the_code_is_looked_up) {
  ScopedLogLevel level("1");
  vorn_test::ScopedRecordingDebugHandler debug;
  auto algo = InitialisedAlgo();
  auto request = PccRequest();
  for (const int code : {2, 3, 4, 5, 0, 1, 6, -1}) {
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(Op(code), DescriptorOf(*request), nullptr), vorn::kStatusInvalid);
    // init_done_ is 1 here, so the null pointer is the only cause of the refusal. Unsupported
    // codes get the same line as supported ones because the pointer is checked first.
    EXPECT_EQ(Rendered(log), Lines{ProcessOpsRefused(1, nullptr)}) << "op " << code;
  }
  EXPECT_EQ(debug.calls().size(), 0u);
}

// The text goes to the host's handler at every level, and never to the log
// (at level 2 the log holds only the entry line).
TEST(vorn_algo_test, unsupported_codes_are_reported_to_the_host_debug_handler) {
  for (const char* level_value : {"0", "1", "2"}) {
    ScopedLogLevel level(level_value);
    auto algo = InitialisedAlgo();
    auto request = PccRequest();
    auto reply = PccReply();
    const auto reply_before = CopyOf(*reply);
    for (const int code : {0, 1, 6, -1, 7, 100, INT_MIN, INT_MAX}) {
      // Each code is sent twice to the same object. A lookup that stored an entry for a missing
      // code could answer differently the second time.
      for (int repeat = 0; repeat < 2; ++repeat) {
        vorn_test::ScopedRecordingDebugHandler debug;
        vorn_test::LogCapture log;
        VornYatPayload out = DescriptorOf(*reply);
        EXPECT_EQ(algo->ProcessOps(Op(code), DescriptorOf(*request), &out), vorn::kStatusInvalid);
        const Calls calls = debug.calls();
        ASSERT_EQ(calls.size(), 1u) << "op " << code;
        EXPECT_EQ(calls[0].operation, "PrintError");
        // The format and the rendered text are checked separately: the host receives the function
        // name and the code as arguments, not as a finished string.
        EXPECT_EQ(calls[0].format, "VornAlgo::%s: Unsupported ProcessOps op %d");
        EXPECT_EQ(calls[0].text, UnsupportedOpText(code));
        const Lines expected_log =
            std::string(level_value) == "2"
                ? Lines{Info("ProcessOps", 104, "Process Ops called, op = " + std::to_string(code))}
                : Lines{};
        EXPECT_EQ(Rendered(log), expected_log) << "level " << level_value << " op " << code;
      }
    }
    // Compared once after all the codes, against the copy taken before the first, so a write by
    // any of the requests would show.
    EXPECT_TRUE(SameBytes(*reply, *reply_before));
  }
}

TEST(vorn_algo_test, a_null_debug_handler_is_skipped) {
  // Code 6 and property id 1 are requests that would normally be reported to the host. The three
  // calls therefore reach the three reporting places with no handler set, and must still return
  // their status.
  vorn_test::ScopedNullDebugHandler no_handler;
  auto algo = InitialisedAlgo();
  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  EXPECT_EQ(algo->ProcessOps(Op(6), DescriptorOf(*request), &out), vorn::kStatusInvalid);
  // Version 24 is needed here: with another version the request would be refused earlier and never
  // reach the report.
  EXPECT_EQ(algo->SetProperty(PropertyDescriptor(24, 1, 0)), vorn::kStatusInvalid);
  VornYatPayload property = PropertyDescriptor(24, 1, 0);
  EXPECT_EQ(algo->GetProperty(&property), vorn::kStatusInvalid);
}

// At level 2 the entry line is the first line of every request, refused or not.
TEST(vorn_algo_test, the_entry_line_comes_first_whatever_the_outcome) {
  ScopedLogLevel level("2");
  vorn_test::ScopedRecordingDebugHandler debug;
  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  VornYatPayload short_out = out;
  // One byte less than the 280 the merge expects, so the request passes the checks in ProcessOps
  // and is refused by the handler itself.
  short_out.len = 279;

  struct Case {
    const char* name;
    bool init;
    int code;
    VornYatPayload* out;
    // The lines expected after the entry line. It is empty for an unsupported code, whose report
    // goes to the debug handler and not to the log.
    Lines after_entry;
    int status;
  };
  const Case cases[] = {
      {"not initialised", false, 2, &out, {ProcessOpsRefused(0, &out)}, vorn::kStatusInvalid},
      {"null reply", true, 3, nullptr, {ProcessOpsRefused(1, nullptr)}, vorn::kStatusInvalid},
      {"unsupported", true, 9, &out, {}, vorn::kStatusInvalid},
      {"handler refuses",
       true,
       2,
       &short_out,
       {Error("ProcessPccMerge", 126,
              "len of Input params exp 552 act 552 output exp 280 act 279")},
       vorn::kStatusInvalid},
      {"merged",
       true,
       2,
       &out,
       {Info("ProcessPccMerge", 144, "PCC Merge result: 0")},
       vorn::kStatusOk},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so that one case's Init cannot carry over into a case that
    // needs an uninitialised object.
    VornAlgo algo;
    if (c.init) algo.Init("");
    vorn_test::LogCapture log;
    EXPECT_EQ(algo.ProcessOps(Op(c.code), DescriptorOf(*request), c.out), c.status) << c.name;
    // The entry line prints the code as it was received, before any check, so even the unsupported
    // 9 appears in it.
    Lines expected{Info("ProcessOps", 104, "Process Ops called, op = " + std::to_string(c.code))};
    expected.insert(expected.end(), c.after_entry.begin(), c.after_entry.end());
    EXPECT_EQ(Rendered(log), expected) << c.name;
  }
}

// No id is defined: a well-formed request reaches the table, finds nothing
// and is reported to the host with the id read from the low half.
TEST(vorn_algo_test, every_property_id_is_unsupported) {
  ScopedLogLevel level("1");
  auto algo = InitialisedAlgo();
  for (const std::int32_t id : {0, 1, -1, 42, INT_MIN, INT_MAX}) {
    // The high half of prop must not affect the result. Zero, all ones and a mixed pattern have to
    // give the same text for the same id.
    for (const std::uint32_t high_bytes : {0u, 0xFFFFFFFFu, 0x12345678u}) {
      vorn_test::ScopedRecordingDebugHandler debug;
      vorn_test::LogCapture log;
      EXPECT_EQ(algo->SetProperty(PropertyDescriptor(24, id, high_bytes)), vorn::kStatusInvalid);
      VornYatPayload get = PropertyDescriptor(24, id, high_bytes);
      const VornYatPayload get_before = get;
      EXPECT_EQ(algo->GetProperty(&get), vorn::kStatusInvalid);
      EXPECT_EQ(std::memcmp(&get, &get_before, sizeof(get)), 0)
          << "the descriptor is never written";

      const Calls calls = debug.calls();
      // One report for each request, in call order: index 0 belongs to SetProperty and index 1 to
      // GetProperty.
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[0].operation, "PrintError");
      EXPECT_EQ(calls[0].format, "VornAlgo::%s: Unsupported SetProperty prop %d");
      EXPECT_EQ(calls[0].text,
                "VornAlgo::SetProperty: Unsupported SetProperty prop " + std::to_string(id));
      EXPECT_EQ(calls[1].operation, "PrintError");
      EXPECT_EQ(calls[1].format, "VornAlgo::%s: Unsupported GetProperty prop %d");
      EXPECT_EQ(calls[1].text,
                "VornAlgo::GetProperty: Unsupported GetProperty prop " + std::to_string(id));
      // At level 1 an unsupported id leaves nothing in the log; the host's handler is the only
      // place where it is reported.
      EXPECT_EQ(Rendered(log), Lines{});
    }
  }
}

TEST(vorn_algo_test, property_requests_need_init_and_descriptor_version_24) {
  ScopedLogLevel level("0");  // errors are never gated
  vorn_test::ScopedRecordingDebugHandler debug;
  struct Case {
    bool init;
    std::uint32_t version;
  };
  // 23 and 25 sit on either side of the accepted 24, so the match must be exact. {false, 24}
  // isolates the missing Init, and {false, 23} fails on both counts yet still gives a single line
  // for each request.
  const Case cases[] = {{true, 23}, {true, 25}, {true, 0}, {true, 552}, {false, 24}, {false, 23}};
  for (const Case& c : cases) {
    VornAlgo algo;
    if (c.init) algo.Init("");
    vorn_test::LogCapture log;
    EXPECT_EQ(algo.SetProperty(PropertyDescriptor(c.version, 1, 0)), vorn::kStatusInvalid);
    VornYatPayload get = PropertyDescriptor(c.version, 1, 0);
    EXPECT_EQ(algo.GetProperty(&get), vorn::kStatusInvalid);
    const std::string init_done = c.init ? "1" : "0";
    const std::string version = std::to_string(c.version);
    // The two texts are not the same: GetProperty's has an extra "payload," before the version.
    // Each line shows both values whichever of them caused the refusal.
    EXPECT_EQ(Rendered(log),
              (Lines{Error("SetProperty", 70,
                           "Invalid params: init_done_ " + init_done + ", actual version " +
                               version + " exp version 24"),
                     Error("GetProperty", 88,
                           "Invalid params: init_done_ " + init_done +
                               ", payload, actual version " + version + " exp version 24")}))
        << "init " << c.init << " version " << c.version;
  }
  // Id 1 is unsupported and would have been reported, so no calls means that the refusal came
  // before the id was looked up.
  EXPECT_EQ(debug.calls().size(), 0u);
}

TEST(vorn_algo_test, a_null_property_descriptor_reads_as_version_0) {
  vorn_test::ScopedRecordingDebugHandler debug;
  // With init true, only the version 0 that stands for the null pointer can cause the refusal.
  // With init false, the line must still be built without reading through the pointer.
  for (const bool init : {true, false}) {
    VornAlgo algo;
    if (init) algo.Init("");
    vorn_test::LogCapture log;
    EXPECT_EQ(algo.GetProperty(nullptr), vorn::kStatusInvalid);
    EXPECT_EQ(Rendered(log),
              Lines{Error("GetProperty", 88,
                          std::string("Invalid params: init_done_ ") + (init ? "1" : "0") +
                              ", payload, actual version 0 exp version 24")});
  }
  EXPECT_EQ(debug.calls().size(), 0u);
}

// A refused request of any kind leaves the object as it was.
TEST(vorn_algo_test, a_failed_request_changes_no_state) {
  ScopedLogLevel level("0");
  auto algo = InitialisedAlgo();
  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  VornYatPayload bad_out = out;
  // A length of 0 makes the merge handler refuse the request, while out keeps its valid length for
  // the final call.
  bad_out.len = 0;
  {
    vorn_test::ScopedRecordingDebugHandler debug;
    vorn_test::LogCapture log;
    // The six calls fail in different ways: unsupported code, null reply, short reply, unsupported
    // property id, wrong descriptor version and null property descriptor. Their statuses are
    // ignored here, since only the state they leave behind matters.
    algo->ProcessOps(Op(1), DescriptorOf(*request), &out);
    algo->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), nullptr);
    algo->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &bad_out);
    algo->SetProperty(PropertyDescriptor(24, 0, 0));
    algo->SetProperty(PropertyDescriptor(1, 0, 0));
    algo->GetProperty(nullptr);
  }
  // Succeeds only if the object is still initialised and the earlier refusals left the request and
  // the reply's version field usable.
  EXPECT_EQ(algo->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), vorn::kStatusOk);
}

TEST(vorn_algo_test, an_object_is_deleted_through_the_interface_in_either_state) {
  for (const bool init : {true, false}) {
    // A raw pointer is used so that the delete plainly goes through the interface type, which
    // relies on a virtual destructor there. The initialised object is deleted without a DeInit
    // first.
    vorn::VornAlgoInterface* algo = GetVornAlgoInterface(2, 0);
    ASSERT_NE(algo, nullptr);
    if (init) algo->Init("");
    delete algo;
  }
}

}  // namespace
