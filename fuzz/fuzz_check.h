#ifndef VORN_FUZZ_FUZZ_CHECK_H_
#define VORN_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lut3d_info.h"

namespace vorn_fuzz {

// An invariant every run must keep; a breach is a finding.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline bool SameBytes(const void* a, const void* b, size_t size) {
  return std::memcmp(a, b, size) == 0;
}

// What a gamut merge may leave in its result when it stopped part-way: the
// header as it was, the right count, and nothing written from that count on.
inline bool IsPartialMerge(const lut3d_info& before, const lut3d_info& after,
                           std::uint32_t right_count) {
  if (right_count > static_cast<std::uint32_t>(kLut3DEntries) || after.num_entries != right_count)
    return false;
  if (!SameBytes(before.header, after.header, sizeof(before.header))) return false;
  const size_t tail = (kLut3DEntries - right_count) * sizeof(lut3d_entry);
  return SameBytes(&before.entries[right_count], &after.entries[right_count], tail);
}

}  // namespace vorn_fuzz

#endif  // VORN_FUZZ_FUZZ_CHECK_H_
