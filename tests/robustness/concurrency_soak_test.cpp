// A soak: for a bounded time, several threads hammer one wrapper, and
// several wrappers each hammer their own, with a mix of served and refused
// requests and gamut validation on; every answer must equal the answer one
// thread gets for the same request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/algo/vorn_algo_wrapper_request_cases.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"

namespace {

using wrapper_cases::Answer;
using wrapper_cases::Case;
using wrapper_cases::Send;
using wrapper_cases::WordsOf;

constexpr int kThreads = 6;
constexpr auto kSoakTime = std::chrono::seconds(2);

// The shared cases, plus requests only a validating wrapper refuses or that
// fail on their element size.
std::vector<Case> SoakCases() {
  std::vector<Case> cases = wrapper_cases::Cases();
  auto merge = std::make_unique<vorn::gamut_merge_input>();
  merge->version = sizeof(vorn::gamut_merge_input);
  GamutMerge::Lut3D(2.2f, &merge->gamut_info_left, 12);
  GamutMerge::Lut3D(1.0f / 2.2f, &merge->gamut_info_right, 10);
  cases.push_back({vorn::kAlgoOpGamutMerge, 235860, 117932, WordsOf(*merge), 117932});
  cases.push_back({vorn::kAlgoOpGamutInterpolate, 235860, 117932, WordsOf(*merge), 117932});
  merge->gamut_info_right.entries[5].in_r =
      merge->gamut_info_right.entries[4].in_r;  // a flat grid step
  cases.push_back({vorn::kAlgoOpGamutMerge, 235860, 117932, WordsOf(*merge), 117932});
  return cases;
}

std::unique_ptr<vorn::VornAlgoIntf> ValidatingWrapper() {
  auto wrapper = wrapper_cases::InitialisedWrapper();
  EXPECT_EQ(wrapper_cases::SetValidation(*wrapper, true), 0);
  return wrapper;
}

// Runs `work(thread, round)` on kThreads threads, round after round, until
// the soak time is spent.
template <typename Work>
void Soak(Work work) {
  const auto deadline = std::chrono::steady_clock::now() + kSoakTime;
  std::vector<std::thread> pool;
  for (int t = 0; t < kThreads; ++t) {
    pool.emplace_back([&, t] {
      for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round) work(t, round);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

class concurrency_soak_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto reference = ValidatingWrapper();
    for (const Case& c : cases_) expected_.push_back(Send(*reference, c));
    ASSERT_EQ(expected_.back().status, -22);  // the flat grid step is refused
  }

  vorn_test::LogCapture log_;  // keeps the refusals' lines off stderr
  vorn_test::ScopedRecordingDebugHandler debug_;
  const std::vector<Case> cases_ = SoakCases();
  std::vector<Answer> expected_;
  std::atomic<int> requests_{0};
  std::atomic<int> mismatches_{0};

  void Check(vorn::VornAlgoIntf& wrapper, size_t which) {
    if (!(Send(wrapper, cases_[which]) == expected_[which])) ++mismatches_;
    ++requests_;
  }
};

TEST_F(concurrency_soak_test, one_wrapper_shared_by_many_threads) {
  auto shared = ValidatingWrapper();
  Soak([&](int thread, int round) {
    Check(*shared, static_cast<size_t>(thread + round) % cases_.size());
  });
  EXPECT_EQ(mismatches_.load(), 0) << "of " << requests_.load() << " requests";
}

TEST_F(concurrency_soak_test, many_wrappers_on_many_threads) {
  Soak([&](int thread, int round) {
    auto own = ValidatingWrapper();  // made, used and destroyed on this thread
    for (size_t i = 0; i < cases_.size(); ++i)
      Check(*own, (i + static_cast<size_t>(thread + round)) % cases_.size());
  });
  EXPECT_EQ(mismatches_.load(), 0) << "of " << requests_.load() << " requests";
}

}  // namespace
