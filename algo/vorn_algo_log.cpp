#include "algo/vorn_algo_log.h"

#include "common/log_level.h"

namespace vorn {
namespace inner_algo {

std::uint32_t g_log_level = kDefaultLogLevel;

void ReadLogLevel() { g_log_level = LogLevelFromProperty(); }

namespace {

// Runs once when the library is loaded, before any exported function can be
// reached; a change of the property later has no effect until a reload.
const bool g_log_level_read = (ReadLogLevel(), true);

}  // namespace
}  // namespace inner_algo
}  // namespace vorn
