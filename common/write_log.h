#ifndef VORN_COMMON_WRITE_LOG_H_
#define VORN_COMMON_WRITE_LOG_H_

namespace vorn {

// Priorities in the platform log's numbering; the library uses no others.
enum LogPriority : int {
  kLogInfo = 4,
  kLogWarn = 5,
  kLogError = 6,
};

// The tag of every line the library writes.
constexpr char kLogTag[] = "KIV";

// Writes one line under kLogTag. `format` is one constant string: the prefix
// "%s::%s():%d " and the message text. Its first three values are the unit's
// class string, the function string and the line number that the message
// carries (fixed per message, not the source line), then the text's own.
// Taking the prefix values through the variadic list lets the compiler check
// the whole format against them.
void WriteLog(int prio, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace vorn

#endif  // VORN_COMMON_WRITE_LOG_H_
