// Merges on several threads at once share only the constant factors, which
// no merge writes, so each thread gets the bits a lone call gets.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

using namespace pcc_test;  // the set helpers

constexpr int kThreads = 4;
constexpr int kSets = 16;
constexpr int kRounds = 20;

TEST(concurrency_test, concurrent_merges_give_the_bits_of_lone_ones) {
  std::vector<pcc_coeff_data> sets;
  for (int i = 0; i < kSets; ++i) sets.push_back(RandomSet(100 + i));
  const double matrix[9] = {0.9, 0.05, 0.05, 0.1, 0.8, 0.1, 0.0, 0.2, 0.8};

  // The reference answers, worked out on this thread before a worker starts. After that the inputs
  // and these answers are only read, so the threads share them by reference without a lock.
  std::vector<pcc_coeff_data> pairs(kSets);
  std::vector<pcc_coeff_data> chains(kSets);
  for (int i = 0; i < kSets; ++i) {
    // Partners wrap around: set 15 merges with set 0 here and with set 2 in the chain below.
    PCCAssimilate::AssimilatePair(sets[i], sets[(i + 1) % kSets], pairs[i]);
    PCCAssimilate::AssimilateSet(&sets[i], nullptr, &sets[(i + 3) % kSets], matrix, 0.5, chains[i]);
  }

  // Each thread counts in its own element, so the counts need no atomic.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the thread runs.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kSets; ++i) {
          pcc_coeff_data pair;
          PCCAssimilate::AssimilatePair(sets[i], sets[(i + 1) % kSets], pair);
          pcc_coeff_data chain;
          PCCAssimilate::AssimilateSet(&sets[i], nullptr, &sets[(i + 3) % kSets], matrix, 0.5,
                                       chain);
          mismatches[t] +=
              !SameCoefficientBits(pair, pairs[i]) + !SameCoefficientBits(chain, chains[i]);
        }
      }
    });
  }
  // Joining first makes the counts final and visible here before they are read.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
