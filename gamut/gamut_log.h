#ifndef GAMUT_GAMUT_LOG_H_
#define GAMUT_GAMUT_LOG_H_

#include "common/write_log.h"

namespace gamut {

// The class string in the prefix of every line this subsystem writes. All of
// its lines are errors, written at vorn::kLogError whatever the log level.
constexpr char kLogClass[] = "GamutMerge";

}  // namespace gamut

#endif  // GAMUT_GAMUT_LOG_H_
