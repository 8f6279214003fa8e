// Heap use of the PCC merges, counted by replacing the global allocation
// functions of this test program: each new matrix is one allocation
// (elements and reference count together), FillRHS keeps its working
// storage on the stack, and everything is released before a merge returns.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "pcc/normal_equations.h"
#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_releases{0};

void Release(void* p) noexcept {
  if (p) g_releases.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace pcc_test;  // the set helpers

struct HeapUse {
  long allocations;
  long releases;
};

template <typename Call>
HeapUse Counted(Call call) {
  const long allocations = g_allocations.load();
  const long releases = g_releases.load();
  call();
  return {g_allocations.load() - allocations, g_releases.load() - releases};
}

TEST(allocation_test, fill_rhs_allocates_its_result_only) {
  const pcc_coeff_data left = RandomSet(1);
  const pcc_coeff_data right = RandomSet(2);
  const HeapUse use = Counted([&] {
    const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(left, right);
    EXPECT_EQ(moments.storage.use_count(), 1);
  });
  EXPECT_EQ(use.allocations, 1);
  EXPECT_EQ(use.releases, 1);
}

TEST(allocation_test, a_pair_merge_allocates_twice_and_releases_both) {
  const pcc_coeff_data left = RandomSet(3);
  const pcc_coeff_data right = RandomSet(4);
  pcc_coeff_data out = ZeroSet();
  const HeapUse use = Counted([&] { PCCAssimilate::AssimilatePair(left, right, out); });
  EXPECT_EQ(use.allocations, 2);  // the moments and the forward solution
  EXPECT_EQ(use.releases, 2);
}

TEST(allocation_test, a_set_merge_is_three_pair_merges) {
  const pcc_coeff_data stage = RandomSet(5);
  const double matrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  pcc_coeff_data out = ZeroSet();
  const HeapUse use =
      Counted([&] { PCCAssimilate::AssimilateSet(&stage, nullptr, &stage, matrix, 2, out); });
  EXPECT_EQ(use.allocations, 6);
  EXPECT_EQ(use.releases, 6);
}

TEST(allocation_test, copies_share_storage_without_allocating) {
  const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(RandomSet(6), RandomSet(7));
  const HeapUse use = Counted([&] {
    const PCCAssimilate::Moments copy = moments;
    EXPECT_EQ(copy.storage.use_count(), 2);
  });
  EXPECT_EQ(use.allocations, 0);
  EXPECT_EQ(use.releases, 0);
}

}  // namespace
