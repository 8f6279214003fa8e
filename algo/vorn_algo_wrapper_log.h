#ifndef VORN_ALGO_VORN_ALGO_WRAPPER_LOG_H_
#define VORN_ALGO_VORN_ALGO_WRAPPER_LOG_H_

#include <cstdint>

// The wrapper unit's own log level and class string. The unit's info lines
// test g_log_level where they stand, before any value is formatted.
namespace vorn {
namespace wrapper_log {

constexpr char kLogClass[] = "VornAlgoWrapper";

// Set from the log-level property once, while the library loads.
extern std::uint32_t g_log_level;

// The level from which the talkative info lines are written; the others are
// written at any level but 0.
constexpr std::uint32_t kVerboseLogLevel = 2;

// The load-time read. Tests call it again after changing the property.
void ReadLogLevel();

}  // namespace wrapper_log
}  // namespace vorn

#endif  // VORN_ALGO_VORN_ALGO_WRAPPER_LOG_H_
