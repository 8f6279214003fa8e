#include "tests/support/heap_watch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// More blocks than a watched call ever holds at once.
constexpr int kTrackedBlocks = 256;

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

void* AllocateBlock(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

void* WatchedAllocation(std::size_t size) {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  if (++g_state.requests == g_state.refuse_at) throw std::bad_alloc();
  void* block = AllocateBlock(size);
  if (g_state.live_count == kTrackedBlocks) {
    std::fputs("HeapWatch: more live blocks than it can track\n", stderr);
    std::abort();
  }
  g_state.live[g_state.live_count++] = block;
  return block;
}

// A block made before the watch began is not the watched call's, and its
// release is not counted.
void ForgetWatchedBlock(void* block) {
  std::lock_guard<std::mutex> lock(g_state.mutex);
  for (int i = 0; i < g_state.live_count; ++i) {
    if (g_state.live[i] == block) {
      g_state.live[i] = g_state.live[--g_state.live_count];
      ++g_state.releases;
      return;
    }
  }
}

void* Allocate(std::size_t size) {
  if (g_watching.load(std::memory_order_acquire)) return WatchedAllocation(size);
  return AllocateBlock(size);
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  if (g_watching.load(std::memory_order_acquire)) ForgetWatchedBlock(block);
  std::free(block);
}

}  // namespace

// The array forms are replaced too: the sanitizer runtimes bring their own,
// which would not pass through the scalar ones.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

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
