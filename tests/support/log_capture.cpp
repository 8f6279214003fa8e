/*
 * Swaps in a log sink that appends each line to a mutex-guarded vector, and puts the earlier sink
 * back on destruction.
 */
#include "tests/support/log_capture.h"

namespace vorn_test {

LogCapture::LogCapture() {
  previous_ = platform_log::SetSink([this](int prio, const char* tag, const char* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({prio, tag, text});
  });
}

LogCapture::~LogCapture() { platform_log::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> texts;
  // lines() takes the non-recursive mutex_ itself, so it must not be held here; the loop walks the
  // returned copy.
  for (const LogLine& line : lines()) texts.push_back(line.text);
  return texts;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace vorn_test
