#ifndef VORN_TESTS_SUPPORT_RECORDING_DEBUG_HANDLER_H_
#define VORN_TESTS_SUPPORT_RECORDING_DEBUG_HANDLER_H_

#include "display/debug_handler.h"

namespace vorn_test {

// While alive, is the host's debug handler and records every call
// (calls() gives operation, format, formatted text, scope arguments).
class ScopedRecordingDebugHandler : public display::RecordingDebugHandler {
 public:
  ScopedRecordingDebugHandler() : previous_(display::DebugHandler::debug_handler_) {
    display::DebugHandler::debug_handler_ = this;
  }
  ~ScopedRecordingDebugHandler() { display::DebugHandler::debug_handler_ = previous_; }
  ScopedRecordingDebugHandler(const ScopedRecordingDebugHandler&) = delete;
  ScopedRecordingDebugHandler& operator=(const ScopedRecordingDebugHandler&) = delete;

 private:
  display::DebugHandler* previous_;
};

// While alive, the host's debug handler is null.
class ScopedNullDebugHandler {
 public:
  ScopedNullDebugHandler() : previous_(display::DebugHandler::debug_handler_) {
    display::DebugHandler::debug_handler_ = nullptr;
  }
  ~ScopedNullDebugHandler() { display::DebugHandler::debug_handler_ = previous_; }
  ScopedNullDebugHandler(const ScopedNullDebugHandler&) = delete;
  ScopedNullDebugHandler& operator=(const ScopedNullDebugHandler&) = delete;

 private:
  display::DebugHandler* previous_;
};

}  // namespace vorn_test

#endif  // VORN_TESTS_SUPPORT_RECORDING_DEBUG_HANDLER_H_
