#include "algo/vorn_algo_wrapper_log.h"

#include "common/log_level.h"

namespace vorn {
namespace wrapper_log {

std::uint32_t g_log_level = kDefaultLogLevel;

void ReadLogLevel() { g_log_level = LogLevelFromProperty(); }

namespace {

// Runs while the library loads, before any of its entry points can be called.
[[maybe_unused]] const bool g_log_level_read = (ReadLogLevel(), true);

}  // namespace

}  // namespace wrapper_log
}  // namespace vorn
