#include "common/write_log.h"

#include <android/log.h>

#include <cstdarg>

namespace vorn {

void WriteLog(int prio, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // The result is not used: a failed log write changes no status.
  __android_log_vprint(prio, kLogTag, format, ap);
  va_end(ap);
}

}  // namespace vorn
