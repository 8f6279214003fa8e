#ifndef VORN_TESTS_SUPPORT_HEAP_WATCH_H_
#define VORN_TESTS_SUPPORT_HEAP_WATCH_H_

#include <new>

// A program that links heap_watch.cpp has every form of its global operator
// new and delete replaced (array, nothrow and aligned ones too), so that a
// test or a benchmark can count the allocations of one call, see which of
// their blocks are still live, and make one of them fail. The library's
// objects, the platform stand-ins and the standard library all allocate
// through these. ASan's leak checker cannot stand in for this: the
// sanitizer builds have no x86-64 clones, and it is through a clone that an
// exception was seen to skip its caller's destructors.
namespace vorn_test {

// While alive, watches every operator new and delete of the program. One
// watch at a time, on one thread: allocations of other threads would count.
class HeapWatch {
 public:
  // `refuse_at` is the 1-based index, among the watch's requests, of the one
  // that fails instead of allocating: a throwing form throws std::bad_alloc,
  // a nothrow form gives null. 0 refuses none.
  explicit HeapWatch(long refuse_at = 0);
  ~HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  long requests() const;  // calls of any operator new, a refused one included
  long releases() const;  // blocks made under the watch and released again
  long live() const;      // blocks made under the watch and not released
};

// What a call did under a watch that refused one allocation.
struct RefusalOutcome {
  bool bad_alloc_reached_caller;
  long requests;
  long live;
};

template <typename Call>
RefusalOutcome RunRefusing(long refuse_at, Call&& call) {
  HeapWatch watch(refuse_at);
  bool reached = false;
  try {
    call();
  } catch (const std::bad_alloc&) {
    reached = true;
  }
  return {reached, watch.requests(), watch.live()};
}

}  // namespace vorn_test

#endif  // VORN_TESTS_SUPPORT_HEAP_WATCH_H_
