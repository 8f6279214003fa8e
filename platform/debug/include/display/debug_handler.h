#ifndef VORN_PLATFORM_DISPLAY_DEBUG_HANDLER_H_
#define VORN_PLATFORM_DISPLAY_DEBUG_HANDLER_H_

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

// Host stand-in for the host's debug library. libvorn-algo calls the first
// virtual operation (PrintError) and the sixth and seventh (ScopeEnter,
// ScopeExit) through the global pointer, so the slot order is part of the
// contract; slots 2 to 5 exist only to keep it.
namespace display {

class DebugHandler {
 public:
  virtual void PrintError(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void PrintWarning(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void PrintInfo(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void PrintDebug(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void PrintVerbose(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void ScopeEnter(const char* class_name, const char* function_name, const char* extra) = 0;
  virtual void ScopeExit() = 0;

  // Set by the host before any call can reach the library.
  static DebugHandler* debug_handler_;

 protected:
  // Not virtual, so that it takes no slot: handlers are never deleted
  // through this interface.
  ~DebugHandler() = default;
};

// Writes every text to stderr, one line each; scopes show as "> class::function"
// and "<". For the example host.
class StderrDebugHandler : public DebugHandler {
 public:
  void PrintError(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintWarning(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintInfo(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintDebug(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintVerbose(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void ScopeEnter(const char* class_name, const char* function_name, const char* extra) override;
  void ScopeExit() override;
};

// Records every call, for tests: each text formatted, each scope call with its
// arguments, in the order they came.
class RecordingDebugHandler : public DebugHandler {
 public:
  struct Call {
    std::string operation;                         // "PrintError", "ScopeEnter", "ScopeExit", ...
    std::string format;                            // Print*: the format as passed
    std::string text;                              // Print*: the formatted text
    std::string class_name, function_name, extra;  // ScopeEnter's arguments
  };

  void PrintError(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintWarning(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintInfo(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintDebug(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void PrintVerbose(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void ScopeEnter(const char* class_name, const char* function_name, const char* extra) override;
  void ScopeExit() override;

  std::vector<Call> calls() const;
  void clear();

 private:
  void Record(const char* operation, const char* format, va_list ap)
      __attribute__((format(printf, 3, 0)));
  void Append(Call call);

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace display

#endif  // VORN_PLATFORM_DISPLAY_DEBUG_HANDLER_H_
