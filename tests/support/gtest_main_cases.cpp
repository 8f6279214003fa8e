// Cases for the test of the tests' main (gtest_main_test.sh): one that
// skips, one that passes and one that fails, run a selection at a time.
#include <gtest/gtest.h>

TEST(gtest_main_cases, skips) { GTEST_SKIP() << "a case that cannot run here"; }

TEST(gtest_main_cases, passes) { SUCCEED(); }

TEST(gtest_main_cases, fails) { FAIL() << "a case that fails"; }
