// Linked into every benchmark: the library's log level is 0 for the whole
// run, so that no info line of the library lands among the result tables
// (error lines still print; none is expected).
//
// The benchmarks link the library's objects, whose load-time initialisers
// read "vendor.display.yatloglevel" once. The answer has to be in the
// property stand-in's table before they run; init_priority(101) orders this
// object before every initialiser of default priority in the executable,
// and the stand-in is a shared library, loaded and initialised before the
// executable's own initialisers start. The table wins over the environment,
// so every run is timed at the same level.

#include <cutils/property_table.h>

#include "common/log_level.h"

namespace {

struct LogLevelZero {
  LogLevelZero() { platform_properties::Set(vorn::kLogLevelProperty, "0"); }
};

const LogLevelZero g_log_level_zero __attribute__((init_priority(101)));

}  // namespace
