// Heap use of the PCC merges, watched through the replaced global allocation
// functions of this test program: each new matrix is one allocation
// (elements and reference count together), FillRHS keeps its working
// storage on the stack, everything is released before a merge returns, and
// a refused allocation reaches the caller with nothing of the call left live.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pcc/normal_equations.h"
#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"
#include "tests/support/heap_watch.h"

namespace {

using namespace pcc_test;  // the set helpers
using vorn_test::HeapWatch;
using vorn_test::RefusalOutcome;
using vorn_test::RunRefusing;

enum class EntryPoint { kFillRhs, kAssimilatePair, kAssimilateSet };

const char* NameOf(EntryPoint entry) {
  switch (entry) {
    case EntryPoint::kFillRhs:
      return "FillRHS";
    case EntryPoint::kAssimilatePair:
      return "AssimilatePair";
    case EntryPoint::kAssimilateSet:
      return "AssimilateSet";
  }
  return "?";
}

// One call of the entry point on fixed sets. `out` takes the result: the
// merged coefficients, or FillRHS's 3 × 11 moments in their storage order.
void Call(EntryPoint entry, pcc_coeff_data& out) {
  const pcc_coeff_data left = MixedSignLeft();
  const pcc_coeff_data right = MixedSignRight();
  switch (entry) {
    case EntryPoint::kFillRhs: {
      const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(left, right);
      std::memcpy(out.coeff, moments.data, sizeof out.coeff);
      break;
    }
    case EntryPoint::kAssimilatePair:
      PCCAssimilate::AssimilatePair(left, right, out);
      break;
    case EntryPoint::kAssimilateSet: {
      const double matrix[9] = {0.9, 0.05, 0.05, 0.1, 0.8, 0.1, 0.0, 0.2, 0.8};
      PCCAssimilate::AssimilateSet(&left, nullptr, &right, matrix, 0.75, out);
      break;
    }
  }
}

pcc_coeff_data Result(EntryPoint entry) {
  pcc_coeff_data out = ZeroSet();
  Call(entry, out);
  return out;
}

struct AllocationCount {
  EntryPoint entry;
  long allocations;
};

// A set merge is three pair merges; a pair merge allocates the moments and
// the forward solution. The failure test refuses each of these in turn.
constexpr AllocationCount kAllocationCounts[] = {
    {EntryPoint::kFillRhs, 1},
    {EntryPoint::kAssimilatePair, 2},
    {EntryPoint::kAssimilateSet, 6},
};

TEST(allocation_test, each_entry_point_allocates_a_fixed_count_and_releases_all) {
  for (const AllocationCount& c : kAllocationCounts) {
    SCOPED_TRACE(NameOf(c.entry));
    pcc_coeff_data out = ZeroSet();
    HeapWatch watch;
    Call(c.entry, out);
    EXPECT_EQ(watch.requests(), c.allocations);
    EXPECT_EQ(watch.releases(), c.allocations);
    EXPECT_EQ(watch.live(), 0);
  }
}

TEST(allocation_test, a_refused_allocation_reaches_the_caller_and_leaves_nothing_live) {
  for (const AllocationCount& c : kAllocationCounts) {
    for (long refused = 1; refused <= c.allocations; ++refused) {
      SCOPED_TRACE(std::string(NameOf(c.entry)) + ", allocation " + std::to_string(refused));
      const pcc_coeff_data expected = Result(c.entry);
      pcc_coeff_data out = ZeroSet();
      const RefusalOutcome outcome = RunRefusing(refused, [&] { Call(c.entry, out); });
      EXPECT_TRUE(outcome.bad_alloc_reached_caller);
      EXPECT_EQ(outcome.requests, refused) << "nothing is allocated after the failure";
      EXPECT_EQ(outcome.live, 0) << "blocks of the failed call still live";
      // The entry points keep no state; the next call computes the same bits.
      EXPECT_TRUE(SameCoefficientBits(Result(c.entry), expected));
    }
  }
}

TEST(allocation_test, copies_share_storage_without_allocating) {
  const PCCAssimilate::Moments moments = PCCAssimilate::FillRHS(RandomSet(6), RandomSet(7));
  EXPECT_EQ(moments.storage.use_count(), 1);
  HeapWatch watch;
  {
    const PCCAssimilate::Moments copy = moments;
    EXPECT_EQ(copy.storage.use_count(), 2);
  }
  EXPECT_EQ(watch.requests(), 0);
  EXPECT_EQ(watch.releases(), 0);
}

}  // namespace
