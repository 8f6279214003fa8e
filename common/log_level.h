#ifndef VORN_COMMON_LOG_LEVEL_H_
#define VORN_COMMON_LOG_LEVEL_H_

#include <cstdint>

namespace vorn {

// The one setting of the library: the info level of the interface units.
constexpr char kLogLevelProperty[] = "vendor.display.yatloglevel";

// 0: no info lines; 1 (the default): the lines gated at "not 0"; 2: all.
constexpr std::uint32_t kDefaultLogLevel = 1;

// The level the property gives now: its value read into a zeroed buffer of
// the platform's largest property size with a null default, converted by the
// atoi rule (blanks, one sign, digits; no digits is 0). A length below 1, or a
// result other than 0, 1 or 2 (a negative one compares as a large unsigned
// number), gives the default.
std::uint32_t LogLevelFromProperty();

// The same read for the units that keep no level: made at load, result
// discarded.
void ReadAndDiscardLogLevelProperty();

}  // namespace vorn

#endif  // VORN_COMMON_LOG_LEVEL_H_
