#ifndef VORN_TESTS_SUPPORT_LOG_CAPTURE_H_
#define VORN_TESTS_SUPPORT_LOG_CAPTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include "android/log_sink.h"

namespace vorn_test {

struct LogLine {
  int prio;
  std::string tag;
  std::string text;

  bool operator==(const LogLine& other) const {
    return prio == other.prio && tag == other.tag && text == other.text;
  }
};

// While alive, records every line the log stand-in receives instead of
// writing it to stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  std::vector<std::string> texts() const;  // the texts alone, in order
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  platform_log::Sink previous_;
};

}  // namespace vorn_test

#endif  // VORN_TESTS_SUPPORT_LOG_CAPTURE_H_
