#ifndef VORN_ALGO_VORN_ALGO_VERSION_CHECK_H_
#define VORN_ALGO_VORN_ALGO_VERSION_CHECK_H_

#include <sys/types.h>

#include <cstdint>
#include <cstring>

#include "algo/vorn_algo_log.h"
#include "common/write_log.h"

namespace vorn {
namespace inner_algo {

constexpr int kLineVersionCheckNull = 40;
constexpr int kLineVersionCheckMismatch = 45;

// The test every handler makes of a request or reply struct before touching
// it: the struct is present and its leading version word equals its size.
// Writes one error line on failure and nothing else.
inline bool VersionCheck(const void* address, std::uint32_t expected_size) {
  if (address == nullptr) {
    WriteLog(kLogError, "%s::%s():%d Invalid params : p %pK", kLogClass, "VersionCheck",
             kLineVersionCheckNull, address);
    return false;
  }
  std::uint32_t version = 0;
  std::memcpy(&version, address, sizeof(version));
  if (version != expected_size) {
    WriteLog(kLogError, "%s::%s():%d Invalid version : exp version %d, actual version %zd",
             kLogClass, "VersionCheck", kLineVersionCheckMismatch, static_cast<int>(expected_size),
             static_cast<ssize_t>(version));
    return false;
  }
  return true;
}

}  // namespace inner_algo
}  // namespace vorn

#endif  // VORN_ALGO_VORN_ALGO_VERSION_CHECK_H_
