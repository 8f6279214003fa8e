#include "common/log_level.h"

namespace {

// The gamut unit reads the log-level property once at load like every unit
// of the library, but keeps no level: all of its lines are errors.
const bool g_property_read = (vorn::ReadAndDiscardLogLevelProperty(), true);

}  // namespace
