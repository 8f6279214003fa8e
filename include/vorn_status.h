#ifndef VORN_STATUS_H_
#define VORN_STATUS_H_

#include <cerrno>

namespace vorn {

// Every operation of the two objects answers 0 or a negated Linux errno.
// The values are part of the host contract, so they are pinned below.
constexpr int kStatusOk = 0;
constexpr int kStatusInvalid = -EINVAL;          // argument, state, size or version
constexpr int kStatusNoData = -ENOMEM;           // a payload without a buffer
constexpr int kStatusUnsupported = -EOPNOTSUPP;  // a code the wrapper does not know

static_assert(kStatusInvalid == -22, "EINVAL is 22 on Linux");
static_assert(kStatusNoData == -12, "ENOMEM is 12 on Linux");
static_assert(kStatusUnsupported == -95, "EOPNOTSUPP is 95 on Linux");

}  // namespace vorn

#endif  // VORN_STATUS_H_
