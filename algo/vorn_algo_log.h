#ifndef VORN_ALGO_VORN_ALGO_LOG_H_
#define VORN_ALGO_VORN_ALGO_LOG_H_

#include <cstdint>

namespace vorn {
namespace inner_algo {

// The class string of every line the inner object's unit writes, from its
// factory and its inline checks too.
constexpr char kLogClass[] = "VornAlgo";

// The unit's info level, 0 to 2: set once from the log-level property while
// the library loads, only read afterwards (without a lock). Info lines test
// it where they stand, before any value is formatted.
extern std::uint32_t g_log_level;

// The load-time read of the property into g_log_level. The library runs it
// once; tests run it again after changing the property.
void ReadLogLevel();

// The level from which the talkative info lines are written; the others are
// written at any level but 0.
constexpr std::uint32_t kVerboseLogLevel = 2;

}  // namespace inner_algo
}  // namespace vorn

#endif  // VORN_ALGO_VORN_ALGO_LOG_H_
