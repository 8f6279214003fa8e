// The heap watch replaces every form of the global operator new and delete:
// each form is counted, each can be refused (a throwing form throws, a
// nothrow form gives null), and its block is tracked while live. Run under
// ASan, a form left to the sanitizer runtime would allocate there and be
// released through the watch's free: an alloc-dealloc mismatch, which the
// standard library's nothrow temporary buffer of std::stable_sort meets too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/heap_watch.h"

namespace {

using vorn_test::HeapWatch;

constexpr std::size_t kSize = 40;
constexpr std::size_t kDefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kExtendedAlignment = 256;
constexpr std::align_val_t kAligned{kExtendedAlignment};

// One allocation function with one of the deallocation functions that may
// release its block, called by name so that each form is reached for certain.
struct Form {
  const char* name;
  void* (*allocate)();  // of kSize bytes
  void (*release)(void*);
  bool nothrow;
  std::size_t alignment;
};

// Every allocation form once, and every deallocation form once. Clang before
// 19 leaves sized deallocation off by default, and <new> then declares no
// sized form.
const Form kForms[] = {
    {"new, delete", [] { return ::operator new(kSize); }, [](void* p) { ::operator delete(p); },
     false, kDefaultAlignment},
    {"new[], delete[]", [] { return ::operator new[](kSize); },
     [](void* p) { ::operator delete[](p); }, false, kDefaultAlignment},
    {"nothrow new, nothrow delete", [] { return ::operator new(kSize, std::nothrow); },
     [](void* p) { ::operator delete(p, std::nothrow); }, true, kDefaultAlignment},
    {"nothrow new[], nothrow delete[]", [] { return ::operator new[](kSize, std::nothrow); },
     [](void* p) { ::operator delete[](p, std::nothrow); }, true, kDefaultAlignment},
    {"aligned new, aligned delete", [] { return ::operator new(kSize, kAligned); },
     [](void* p) { ::operator delete(p, kAligned); }, false, kExtendedAlignment},
    {"aligned new[], aligned delete[]", [] { return ::operator new[](kSize, kAligned); },
     [](void* p) { ::operator delete[](p, kAligned); }, false, kExtendedAlignment},
    {"aligned nothrow new, aligned nothrow delete",
     [] { return ::operator new(kSize, kAligned, std::nothrow); },
     [](void* p) { ::operator delete(p, kAligned, std::nothrow); }, true, kExtendedAlignment},
    {"aligned nothrow new[], aligned nothrow delete[]",
     [] { return ::operator new[](kSize, kAligned, std::nothrow); },
     [](void* p) { ::operator delete[](p, kAligned, std::nothrow); }, true, kExtendedAlignment},
#if __cpp_sized_deallocation
    {"new, sized delete", [] { return ::operator new(kSize); },
     [](void* p) { ::operator delete(p, kSize); }, false, kDefaultAlignment},
    {"new[], sized delete[]", [] { return ::operator new[](kSize); },
     [](void* p) { ::operator delete[](p, kSize); }, false, kDefaultAlignment},
    {"aligned new, sized aligned delete", [] { return ::operator new(kSize, kAligned); },
     [](void* p) { ::operator delete(p, kSize, kAligned); }, false, kExtendedAlignment},
    {"aligned new[], sized aligned delete[]", [] { return ::operator new[](kSize, kAligned); },
     [](void* p) { ::operator delete[](p, kSize, kAligned); }, false, kExtendedAlignment},
#endif
};

// The block is written to its end, so that the sanitizer sees it used whole.
void* AllocateAndFill(const Form& form) {
  void* block = form.allocate();
  if (block != nullptr) std::memset(block, 0xa5, kSize);
  return block;
}

// form.allocate() under the watch, with whether it threw std::bad_alloc.
std::pair<void*, bool> TryAllocate(const Form& form) {
  try {
    return {AllocateAndFill(form), false};
  } catch (const std::bad_alloc&) {
    return {nullptr, true};
  }
}

// A watch's counts, taken in one go: a failure message allocates, and would
// count under the watch if it came between them.
struct Counts {
  long requests;
  long live;
  long releases;
  bool operator==(const Counts& other) const {
    return requests == other.requests && live == other.live && releases == other.releases;
  }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.requests << " requests, " << c.live << " live, " << c.releases << " released";
}

Counts CountsOf(const HeapWatch& watch) {
  return {watch.requests(), watch.live(), watch.releases()};
}

TEST(heap_watch_test, every_form_is_counted_and_its_block_tracked_until_released) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    HeapWatch watch;
    void* block = AllocateAndFill(form);
    const Counts allocated = CountsOf(watch);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(allocated, (Counts{1, 1, 0}));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % form.alignment, 0u);
    form.release(block);
    EXPECT_EQ(CountsOf(watch), (Counts{1, 0, 1}));
  }
}

TEST(heap_watch_test, every_form_can_be_refused_a_nothrow_one_giving_null) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    HeapWatch watch(2);
    void* granted = AllocateAndFill(form);
    const std::pair<void*, bool> refused = TryAllocate(form);
    const Counts after_refusal = CountsOf(watch);
    void* next = AllocateAndFill(form);
    form.release(refused.first);  // null: no block, no release
    form.release(next);
    form.release(granted);
    const Counts released = CountsOf(watch);
    EXPECT_NE(granted, nullptr);
    EXPECT_EQ(refused.first, nullptr);
    EXPECT_EQ(refused.second, !form.nothrow) << "a throwing form throws, a nothrow one does not";
    EXPECT_EQ(after_refusal, (Counts{2, 1, 0})) << "the refused request holds no block";
    EXPECT_NE(next, nullptr) << "only the one request is refused";
    EXPECT_EQ(released, (Counts{3, 0, 2}));
  }
}

TEST(heap_watch_test, a_block_made_before_the_watch_is_not_counted_when_released) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    void* block = AllocateAndFill(form);
    ASSERT_NE(block, nullptr);
    HeapWatch watch;
    form.release(block);
    EXPECT_EQ(CountsOf(watch), (Counts{0, 0, 0}));
  }
}

// std::stable_sort asks for its temporary buffer with the nothrow new and
// halves the request while it is refused; with no buffer at all it merges in
// place. Either way it sorts, stably, and returns what it took.
TEST(heap_watch_test, stable_sort_sorts_whether_its_buffer_is_granted_or_refused) {
  for (const long refuse_at : {0L, 1L}) {
    SCOPED_TRACE("refusing request " + std::to_string(refuse_at));
    // Keys with repeats, descending; the second member is the original place.
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < 1000; ++i) items.emplace_back((999 - i) / 4, i);
    HeapWatch watch(refuse_at);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const Counts sorted = CountsOf(watch);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end())) << "keys ascend, ties keep their order";
    // Granted, one buffer or more; refused, one request more, which holds no block.
    const long refused = refuse_at != 0 ? 1 : 0;
    EXPECT_GE(sorted.requests, 1 + refused);
    EXPECT_EQ(sorted.live, 0);
    EXPECT_EQ(sorted.releases, sorted.requests - refused);
  }
}

}  // namespace
