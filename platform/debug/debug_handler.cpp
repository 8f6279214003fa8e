/*
 * Turns printf-style debug calls and scope events into lines on stderr or into stored records,
 * depending on which handler receives them. The variadic operations collect their arguments in a
 * va_list and end in Format, which builds the text; the stderr handler writes it at once, while
 * the recording handler puts it in a Call and appends that under its mutex. Scope operations
 * bypass Format because they take plain strings.
 */
#include "display/debug_handler.h"

#include <cstdio>
#include <utility>

namespace display {

// Constant-initialised, so static constructors in other units already read null here until a
// handler is set.
DebugHandler* DebugHandler::debug_handler_ = nullptr;

namespace {

// Declared apart from the definition because GCC rejects a trailing attribute on a definition. The
// 0 means the arguments come as a va_list, so only the format string is checked.
std::string Format(const char* format, va_list ap) __attribute__((format(printf, 1, 0)));

std::string Format(const char* format, va_list ap) {
  va_list measure;
  // The measuring pass uses up the list it reads, so it gets a copy and ap stays fresh for the
  // second pass.
  va_copy(measure, ap);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A negative length is a formatting error and 0 an empty text; callers get an empty string for
  // both.
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  // For "op 12" the length is 5 and the size passed is 6: the terminating zero lands on the
  // string's own terminator.
  std::vsnprintf(&text[0], text.size() + 1, format, ap);
  return text;
}

void PrintLine(const char* level, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

void PrintLine(const char* level, const char* format, va_list ap) {
  // The finished text goes through %s, so a percent sign in it is not interpreted again.
  std::fprintf(stderr, "[debug %s] %s\n", level, Format(format, ap).c_str());
}

}  // namespace

// Each variadic operation collects its arguments and hands them on; the
// local macro keeps the five identical bodies in one place.
#define VORN_FORWARD_VARIADIC(call) \
  va_list ap;                       \
  va_start(ap, format);             \
  call;                             \
  va_end(ap)

void StderrDebugHandler::PrintError(const char* format, ...) {
  VORN_FORWARD_VARIADIC(PrintLine("error", format, ap));
}
void StderrDebugHandler::PrintWarning(const char* format, ...) {
  VORN_FORWARD_VARIADIC(PrintLine("warning", format, ap));
}
void StderrDebugHandler::PrintInfo(const char* format, ...) {
  VORN_FORWARD_VARIADIC(PrintLine("info", format, ap));
}
void StderrDebugHandler::PrintDebug(const char* format, ...) {
  VORN_FORWARD_VARIADIC(PrintLine("debug", format, ap));
}
void StderrDebugHandler::PrintVerbose(const char* format, ...) {
  VORN_FORWARD_VARIADIC(PrintLine("verbose", format, ap));
}

void StderrDebugHandler::ScopeEnter(const char* class_name, const char* function_name,
                                    const char* extra) {
  std::fprintf(stderr, "[debug scope] > %s::%s %s\n", class_name, function_name, extra);
}

void StderrDebugHandler::ScopeExit() { std::fprintf(stderr, "[debug scope] <\n"); }

void RecordingDebugHandler::PrintError(const char* format, ...) {
  VORN_FORWARD_VARIADIC(Record("PrintError", format, ap));
}
void RecordingDebugHandler::PrintWarning(const char* format, ...) {
  VORN_FORWARD_VARIADIC(Record("PrintWarning", format, ap));
}
void RecordingDebugHandler::PrintInfo(const char* format, ...) {
  VORN_FORWARD_VARIADIC(Record("PrintInfo", format, ap));
}
void RecordingDebugHandler::PrintDebug(const char* format, ...) {
  VORN_FORWARD_VARIADIC(Record("PrintDebug", format, ap));
}
void RecordingDebugHandler::PrintVerbose(const char* format, ...) {
  VORN_FORWARD_VARIADIC(Record("PrintVerbose", format, ap));
}

#undef VORN_FORWARD_VARIADIC

void RecordingDebugHandler::ScopeEnter(const char* class_name, const char* function_name,
                                       const char* extra) {
  // The strings are copied into the record, so it outlives the caller's arguments; none of the
  // three may be null.
  Call call;
  call.operation = "ScopeEnter";
  call.class_name = class_name;
  call.function_name = function_name;
  call.extra = extra;
  Append(std::move(call));
}

void RecordingDebugHandler::ScopeExit() {
  Call call;
  call.operation = "ScopeExit";
  Append(std::move(call));
}

void RecordingDebugHandler::Record(const char* operation, const char* format, va_list ap) {
  Call call;
  call.operation = operation;
  call.format = format;
  // Formatted before Append takes the lock, which is then held only for the push.
  call.text = Format(format, ap);
  Append(std::move(call));
}

void RecordingDebugHandler::Append(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

// Returns a copy made under the lock, so a caller can walk it while other threads keep recording.
std::vector<RecordingDebugHandler::Call> RecordingDebugHandler::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void RecordingDebugHandler::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace display
