// One log line: the prefix, the priority and the tag.
#include <gtest/gtest.h>

#include "common/write_log.h"
#include "tests/support/log_capture.h"

namespace {

using vorn_test::LogCapture;
using vorn_test::LogLine;

TEST(write_log_test, prefix_priority_and_tag) {
  LogCapture log;
  vorn::WriteLog(vorn::kLogWarn, "%s::%s():%d Unsupported ProcessOps op %d", "VornAlgoWrapper",
                 "ProcessOps", 116, 7);
  vorn::WriteLog(vorn::kLogInfo, "%s::%s():%d VornAlgo created", "VornAlgo", "GetVornAlgoInterface",
                 21);
  const std::vector<LogLine> expected = {
      {5, "KIV", "VornAlgoWrapper::ProcessOps():116 Unsupported ProcessOps op 7"},
      {4, "KIV", "VornAlgo::GetVornAlgoInterface():21 VornAlgo created"},
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST(write_log_test, size_and_pointer_conversions) {
  LogCapture log;
  vorn::WriteLog(vorn::kLogError, "%s::%s():%d exp %zd act %d sz %zu p %pK", "VornAlgo",
                 "VersionCheck", 45, static_cast<ssize_t>(235860), 17, static_cast<size_t>(1),
                 static_cast<void*>(nullptr));
  ASSERT_EQ(log.lines().size(), 1u);
  // How %pK renders is the platform's choice; the rest is fixed.
  EXPECT_EQ(log.texts()[0].rfind("VornAlgo::VersionCheck():45 exp 235860 act 17 sz 1 p ", 0), 0u);
}

}  // namespace
