// An allocation failure beneath ProcessOps propagates to the caller and
// leaves the object's lock free. This executable replaces the global
// allocator so that a test can make it fail on demand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <new>

#include "tests/algo/vorn_algo_fixtures.h"
#include "vorn_algo.h"
#include "vorn_status.h"

namespace {

std::atomic<bool> g_refuse_allocations{false};

}  // namespace

void* operator new(std::size_t size) {
  if (g_refuse_allocations.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
// GCC takes the free of a block from operator new for a mismatch; here the
// replacement allocator is malloc's own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace vorn_algo_test;

TEST(vorn_algo_allocation_failure_test, the_lock_is_free_after_an_allocation_fails) {
  ScopedLogLevel level("1");
  auto algo = InitialisedAlgo();
  auto request = PccRequest();
  auto reply = PccReply();
  const VornYatPayload in = DescriptorOf(*request);
  VornYatPayload out = DescriptorOf(*reply);

  g_refuse_allocations = true;
  EXPECT_THROW(algo->ProcessOps(vorn::kOpPccMerge, in, &out), std::bad_alloc);
  g_refuse_allocations = false;

  // Another thread takes the lock at once; a lock left held would block it.
  auto again = std::async(std::launch::async, [&] { return algo->ProcessOps(vorn::kOpPccMerge, in, &out); });
  if (again.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "the object's lock is still held after the failed request\n");
    std::_Exit(1);  // the blocked thread could never be joined
  }
  EXPECT_EQ(again.get(), vorn::kStatusOk);
}

}  // namespace
