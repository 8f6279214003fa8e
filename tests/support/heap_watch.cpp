#include "tests/support/heap_watch.h"

#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// More blocks than a watched call ever holds at once.
constexpr int kTrackedBlocks = 256;

// What malloc's blocks are aligned to; a larger alignment takes posix_memalign.
constexpr std::size_t kMallocAlignment = alignof(std::max_align_t);

// Constant-initialised, so that it is ready for allocations made before main.
struct WatchState {
  std::mutex mutex;
  long refuse_at = 0;
  long requests = 0;
  long releases = 0;
  int live_count = 0;
  void* live[kTrackedBlocks] = {};
};

WatchState g_state;
// Read without the lock on every allocation, so that an unwatched one costs
// no more than a load.
std::atomic<bool> g_watching{false};

// Every block, whatever its alignment, comes from the C heap and goes back
// with free: so any delete releases what any new made, and under a sanitizer
// no form is left to the runtime's own operator new.
void* AllocateBlock(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0) size = 1;
  if (alignment <= kMallocAlignment) return std::malloc(size);
  void* block = nullptr;
  const std::size_t at_least_a_pointer = alignment < sizeof(void*) ? sizeof(void*) : alignment;
  return posix_memalign(&block, at_least_a_pointer, size) == 0 ? block : nullptr;
}

void* WatchedAllocation(std::size_t size, std::size_t alignment) noexcept {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  if (++g_state.requests == g_state.refuse_at) return nullptr;
  void* block = AllocateBlock(size, alignment);
  if (block == nullptr) return nullptr;
  if (g_state.live_count == kTrackedBlocks) {
    std::fputs("HeapWatch: more live blocks than it can track\n", stderr);
    std::abort();
  }
  g_state.live[g_state.live_count++] = block;
  return block;
}

// A block made before the watch began is not the watched call's, and its
// release is not counted.
void ForgetWatchedBlock(void* block) noexcept {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  for (int i = 0; i < g_state.live_count; ++i) {
    if (g_state.live[i] == block) {
      g_state.live[i] = g_state.live[--g_state.live_count];
      ++g_state.releases;
      return;
    }
  }
}

// The nothrow forms: null where the watch refuses the request or the heap
// has no room.
void* TryAllocate(std::size_t size, std::size_t alignment = kMallocAlignment) noexcept {
  if (g_watching.load(std::memory_order_acquire)) return WatchedAllocation(size, alignment);
  return AllocateBlock(size, alignment);
}

// The throwing forms. No new-handler is called: the watch's refusal is final.
void* Allocate(std::size_t size, std::size_t alignment = kMallocAlignment) {
  if (void* block = TryAllocate(size, alignment)) return block;
  throw std::bad_alloc();
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  if (g_watching.load(std::memory_order_acquire)) ForgetWatchedBlock(block);
  std::free(block);
}

std::size_t AlignmentOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

// Every replaceable form, the array, nothrow and aligned ones as well: a form
// left out would come from the sanitizer runtime (or the C++ library) and
// neither be counted nor refused, and under ASan its block, released here
// with free, would be a mismatch.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, AlignmentOf(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocate(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocate(size, AlignmentOf(alignment));
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}

namespace vorn_test {

HeapWatch::HeapWatch(long refuse_at) {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  if (g_watching.load()) {
    std::fputs("HeapWatch: one watch at a time\n", stderr);
    std::abort();
  }
  g_state.refuse_at = refuse_at;
  g_state.requests = 0;
  g_state.releases = 0;
  g_state.live_count = 0;
  g_watching.store(true, std::memory_order_release);
}

HeapWatch::~HeapWatch() { g_watching.store(false, std::memory_order_release); }

long HeapWatch::requests() const {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  return g_state.requests;
}

long HeapWatch::releases() const {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  return g_state.releases;
}

long HeapWatch::live() const {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  return g_state.live_count;
}

}  // namespace vorn_test
