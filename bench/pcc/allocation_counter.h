#ifndef BENCH_PCC_ALLOCATION_COUNTER_H_
#define BENCH_PCC_ALLOCATION_COUNTER_H_

#include <cstdint>

namespace pcc_bench {

// The number of global operator new calls this program has made so far;
// allocation_counter.cpp replaces the allocation functions to count them.
std::int64_t HeapAllocations();

}  // namespace pcc_bench

#endif  // BENCH_PCC_ALLOCATION_COUNTER_H_
