// The wrapper unit's log level: which of its three info lines each level
// writes, and that errors and warnings are written at every level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/log_capture.h"
#include "vorn_algo_intf.h"

namespace {

using vorn_test::LogCapture;
using vorn_test::LogLine;
using wrapper_test::Info;
using wrapper_test::InitialisedFakeBackedWrapper;
using wrapper_test::Printf;
using wrapper_test::ScopedFakeInner;
using wrapper_test::ScopedWrapperLogLevel;
using wrapper_test::ValidationByte;
using wrapper_test::Warning;

// A property text and the level that the unit keeps after reading it.
struct LevelCase {
  const char* property;
  std::uint32_t level;
};

// Values as the property may hold them, with the level each gives.
const LevelCase kLevelCases[] = {
    {"0", 0},  {"1", 1},  {"2", 2},   {"3", 1},   {"-1", 1}, {" 2", 2},
    {"+2", 2}, {"2x", 2}, {"abc", 0}, {"0x2", 0}, {"", 1},
};

TEST(vorn_algo_wrapper_log_level_test, the_unit_reads_its_level_from_the_property) {
  // Leading digits count, after an optional space or sign: "2x" gives 2, "0x2" stops at the x and
  // gives 0, and "abc" has none and gives 0. Numbers outside 0 to 2 and an empty value give 1.
  for (const LevelCase& c : kLevelCases) {
    ScopedWrapperLogLevel level(c.property);
    EXPECT_EQ(vorn::wrapper_log::g_log_level, c.level) << '"' << c.property << '"';
  }
}

TEST(vorn_algo_wrapper_log_level_test, the_factory_line_is_written_unless_the_level_is_0) {
  for (const LevelCase& c : kLevelCases) {
    SCOPED_TRACE(c.property);
    ScopedWrapperLogLevel level(c.property);
    LogCapture log;
    std::unique_ptr<vorn::VornAlgoIntf> wrapper(GetVornAlgoIntf());
    ASSERT_NE(wrapper, nullptr);
    // Built after the call because the line contains the address of the wrapper just made.
    const std::vector<LogLine> expected =
        c.level == 0 ? std::vector<LogLine>{}
                     : std::vector<LogLine>{Info(Printf(
                           "VornAlgoWrapper::GetVornAlgoIntf():18 VornAlgoWrapper created %pK",
                           static_cast<void*>(wrapper.get())))};
    EXPECT_EQ(log.lines(), expected);
  }
}

TEST(vorn_algo_wrapper_log_level_test, each_level_writes_its_info_lines_and_always_the_warnings) {
  for (const LevelCase& c : kLevelCases) {
    SCOPED_TRACE(c.property);
    ScopedFakeInner inner;
    // Initialised before the level is set and the capture begins, so just the two calls below can
    // write lines.
    auto wrapper = InitialisedFakeBackedWrapper();
    ScopedWrapperLogLevel level(c.property);
    LogCapture log;
    ValidationByte on(1);
    kiv::GenericPayload in, out;
    wrapper->SetParameter(vorn::kParamGamutValidation, on.payload);
    // Code 7 is no operation, so this one call gives the announcement, if the level allows it, and
    // then the warning.
    wrapper->ProcessOps(static_cast<vorn::VornAlgoOps>(7), in, &out);
    std::vector<LogLine> expected;
    // The two thresholds differ. The property "3" is read as level 1, so it gives the validation
    // line and the warning but not the announcement, which needs level 2.
    if (c.level != 0)
      expected.push_back(
          Info("VornAlgoWrapper::SetGamutValidation():124 inside SetGamutValidation"));
    if (c.level >= 2)
      expected.push_back(Info("VornAlgoWrapper::ProcessOps():108 Process Ops called, op = 7"));
    expected.push_back(Warning("VornAlgoWrapper::ProcessOps():116 Unsupported ProcessOps op 7"));
    EXPECT_EQ(log.lines(), expected);
  }
}

}  // namespace
