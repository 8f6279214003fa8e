#ifndef VORN_FUZZ_QUIET_PLATFORM_H_
#define VORN_FUZZ_QUIET_PLATFORM_H_

#include <android/log_sink.h>
#include <display/debug_handler.h>

#include <cstdarg>
#include <cstdio>

namespace vorn_fuzz {

// A debug handler that formats every text (so that a bad argument still
// shows under the sanitizers) and keeps nothing.
class FormattingDebugHandler : public display::DebugHandler {
 public:
  void PrintError(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, format);
    char text[512];
    std::vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
  }
  void PrintWarning(const char*, ...) override {}
  void PrintInfo(const char*, ...) override {}
  void PrintDebug(const char*, ...) override {}
  void PrintVerbose(const char*, ...) override {}
  void ScopeEnter(const char*, const char*, const char*) override {}
  void ScopeExit() override {}
};

// Log lines are formatted by the stand-in and then dropped; the debug handler
// is the formatting one above. Installed once per fuzzer process.
inline void InstallQuietPlatform() {
  static FormattingDebugHandler handler;
  display::DebugHandler::debug_handler_ = &handler;
  platform_log::SetSink([](int, const char*, const char*) {});
}

}  // namespace vorn_fuzz

#endif  // VORN_FUZZ_QUIET_PLATFORM_H_
