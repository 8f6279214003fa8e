// The four info lines of the inner object's unit and the levels that gate
// them; errors and the host's texts pass at every level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/algo/vorn_algo_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"
#include "vorn_algo.h"
#include "vorn_algo_interface.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;

// One property text with the gates it should open. The values 3 and -1 are expected to act like 1,
// not like a higher level; "abc" acts like 0, and " +2x" acts like 2 because leading space, a sign
// and trailing text are tolerated.
struct LevelCase {
  const char* property;
  bool not_quiet;  // lines gated at "not 0"
  bool verbose;    // lines gated at "2 or more"
};

const LevelCase kLevels[] = {
    {"0", false, false}, {"1", true, false},    {"2", true, true},    {"3", true, false},
    {"-1", true, false}, {"abc", false, false}, {" +2x", true, true},
};

// A closed gate gives an empty list, not a skipped check, so each comparison also fails on a line
// that should not have been written.
Lines When(bool written, const std::string& line) { return written ? Lines{line} : Lines{}; }

TEST(vorn_algo_log_test, the_factory_reports_creation_and_refusal_by_level) {
  for (const LevelCase& level_case : kLevels) {
    ScopedLogLevel level(level_case.property);
    {
      // The block ends this capture and deletes the object before the refusals below are captured,
      // so the creation line cannot show up among theirs.
      vorn_test::LogCapture log;
      std::unique_ptr<vorn::VornAlgoInterface> algo(GetVornAlgoInterface(2, 0));
      ASSERT_NE(algo, nullptr);
      EXPECT_EQ(Rendered(log),
                When(level_case.not_quiet, Info("GetVornAlgoInterface", 21, "VornAlgo created")))
          << level_case.property;
    }
    // A wrong minor, then wrong majors on both sides of 2, zero and a negative one. A refusal
    // needs the verbose gate, so at level 1 a null result leaves no line in the log.
    for (const auto& pair : {std::make_pair(2, 1), std::make_pair(1, 0), std::make_pair(3, 0),
                             std::make_pair(0, 0), std::make_pair(-2, 0)}) {
      vorn_test::LogCapture log;
      EXPECT_EQ(GetVornAlgoInterface(pair.first, pair.second), nullptr);
      EXPECT_EQ(Rendered(log), When(level_case.verbose,
                                    Info("GetVornAlgoInterface", 24,
                                         "Invalid major_version " + std::to_string(pair.first) +
                                             " minor_version " + std::to_string(pair.second))))
          << level_case.property << " " << pair.first << "." << pair.second;
    }
  }
}

TEST(vorn_algo_log_test, the_entry_and_result_lines_are_written_at_level_2_only) {
  for (const LevelCase& level_case : kLevels) {
    ScopedLogLevel level(level_case.property);
    auto algo = InitialisedAlgo();
    auto request = PccRequest();
    auto reply = PccReply();
    VornYatPayload out = DescriptorOf(*reply);
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), vorn::kStatusOk);
    Lines expected =
        When(level_case.verbose, Info("ProcessOps", 104, "Process Ops called, op = 2"));
    // The handler runs inside ProcessOps, so its result line follows the entry line.
    if (level_case.verbose) expected.push_back(Info("ProcessPccMerge", 144, "PCC Merge result: 0"));
    EXPECT_EQ(Rendered(log), expected) << level_case.property;

    log.clear();
    // Calling the handler directly bypasses ProcessOps, so only the result line is expected. This
    // shows which of the two methods writes which line.
    EXPECT_EQ(algo->ProcessPccMerge(DescriptorOf(*request), &out), vorn::kStatusOk);
    EXPECT_EQ(Rendered(log),
              When(level_case.verbose, Info("ProcessPccMerge", 144, "PCC Merge result: 0")))
        << level_case.property;
  }
}

TEST(vorn_algo_log_test, errors_and_host_texts_are_never_gated) {
  ScopedLogLevel level("0");
  vorn_test::ScopedRecordingDebugHandler debug;
  vorn::VornAlgo algo;
  auto request = PccRequest();
  auto reply = PccReply();
  VornYatPayload out = DescriptorOf(*reply);
  vorn_test::LogCapture log;
  EXPECT_EQ(algo.ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), vorn::kStatusInvalid);
  algo.Init("");
  EXPECT_EQ(algo.ProcessOps(static_cast<vorn::VornYatOps>(0), DescriptorOf(*request), &out),
            vorn::kStatusInvalid);
  // The version is changed in the reply buffer after its descriptor was built, and the expected
  // text reports 0, so the check reads the buffer's own field.
  reply->version = 0;
  EXPECT_EQ(algo.ProcessOps(vorn::kOpPccMerge, DescriptorOf(*request), &out), vorn::kStatusInvalid);
  // Three requests fail but only two lines are logged: the unsupported code 0 is reported through
  // the debug handler instead.
  EXPECT_EQ(
      Rendered(log),
      (Lines{Error("ProcessOps", 106, "Invalid params init_done_ 0 output " + PointerText(&out)),
             Error("VersionCheck", 45, "Invalid version : exp version 280, actual version 0")}));
  ASSERT_EQ(debug.calls().size(), 1u);
  EXPECT_EQ(debug.calls()[0].text, "VornAlgo::ProcessOps: Unsupported ProcessOps op 0");
}

}  // namespace
