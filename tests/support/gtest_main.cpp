// The main of every test executable: GoogleTest's own, except that a run in
// which every selected case skipped (the 32-bit-only cases on a 64-bit
// build) exits with kAllSkipped, which CTest shows as a skip. GoogleTest
// itself exits 0 then, and the run would count as a pass that checked
// nothing.
#include <gtest/gtest.h>

namespace {

constexpr int kAllSkipped = 77;  // the SKIP_RETURN_CODE of every test

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (status == 0 && run.test_to_run_count() > 0 &&
      run.skipped_test_count() == run.test_to_run_count())
    return kAllSkipped;
  return status;
}
