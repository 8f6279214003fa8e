// Wrappers under many threads: every answer must equal the answer that one
// thread gets for the same request. Bounded by a count of rounds, not by time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "tests/algo/vorn_algo_wrapper_request_cases.h"
#include "tests/support/log_capture.h"

namespace {

using wrapper_cases::Answer;
using wrapper_cases::Case;
using wrapper_cases::Cases;
using wrapper_cases::InitialisedWrapper;
using wrapper_cases::ReferenceAnswers;
using wrapper_cases::Send;
using wrapper_cases::SetValidation;
using wrapper_cases::Words;

constexpr int kThreads = 6;
constexpr int kRounds = 2;

TEST(vorn_algo_wrapper_concurrency_test, one_wrapper_shared_by_many_threads) {
  vorn_test::LogCapture quiet;
  const std::vector<Case> cases = Cases();
  const std::vector<Answer> expected = ReferenceAnswers(cases);
  auto wrapper = InitialisedWrapper();
  std::atomic<int> mismatches{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
          const size_t k =
              (i + static_cast<size_t>(t)) % cases.size();  // each thread in its own order
          if (!(Send(*wrapper, cases[k]) == expected[k])) ++mismatches;
        }
      }
    });
  }
  // The switch flips meanwhile, at least once; the LUTs are valid, so the
  // merge answers the same, and each flip must be taken.
  int flips = 0, refused_flips = 0;
  std::thread toggler([&] {
    bool on = true;
    do {
      ++(SetValidation(*wrapper, on) == 0 ? flips : refused_flips);
      on = !on;
      std::this_thread::yield();
    } while (!done);
  });
  for (std::thread& thread : threads) thread.join();
  done = true;
  toggler.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(flips, 0);
  EXPECT_EQ(refused_flips, 0);
}

TEST(vorn_algo_wrapper_concurrency_test, many_wrappers_on_many_threads) {
  vorn_test::LogCapture quiet;
  const std::vector<Case> cases = Cases();
  const std::vector<Answer> expected = ReferenceAnswers(cases);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto wrapper = InitialisedWrapper();
      EXPECT_EQ(SetValidation(*wrapper, t % 2 == 0), 0);
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
          if (!(Send(*wrapper, cases[i]) == expected[i])) ++mismatches;
        }
        wrapper->Deinit();
        wrapper->Init();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(vorn_algo_wrapper_concurrency_test, init_and_deinit_racing_with_requests) {
  vorn_test::LogCapture quiet;
  const std::vector<Case> cases = Cases();
  const std::vector<Answer> expected = ReferenceAnswers(cases);
  auto wrapper = InitialisedWrapper();
  std::atomic<int> mismatches{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
          const Answer answer = Send(*wrapper, cases[i]);
          // Either the wrapper was initialised for the whole request, or it
          // refused it at once and the reply is as the host preset it.
          Answer refused{-22, Words((cases[i].reply_size + 7) / 8, 0xA5A5A5A5A5A5A5A5u)};
          std::memcpy(refused.reply.data(), &cases[i].reply_version,
                      sizeof(cases[i].reply_version));
          if (!(answer == expected[i]) && !(answer == refused)) ++mismatches;
        }
      }
    });
  }
  std::thread churn([&] {
    while (!done) {
      wrapper->Deinit();
      wrapper->Init();
      std::this_thread::yield();
    }
  });
  for (std::thread& thread : threads) thread.join();
  done = true;
  churn.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
