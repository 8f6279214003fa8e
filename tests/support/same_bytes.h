#ifndef VORN_TESTS_SUPPORT_SAME_BYTES_H_
#define VORN_TESTS_SUPPORT_SAME_BYTES_H_

#include <cstring>

namespace vorn_test {

// Whether two records hold the same bytes, reserved words and NaN payloads
// included: what "untouched" means for a host's buffer.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace vorn_test

#endif  // VORN_TESTS_SUPPORT_SAME_BYTES_H_
