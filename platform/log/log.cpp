#include <cstdio>
#include <mutex>
#include <string>

#include "android/log.h"
#include "android/log_sink.h"

namespace platform_log {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

}  // namespace

Sink SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

char PriorityLetter(int prio) {
  static const char kLetters[] = "??VDIWEF";  // logcat's letters for 2 … 7
  return (prio >= 2 && prio <= 7) ? kLetters[prio] : '?';
}

}  // namespace platform_log

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
  va_list measure;
  va_copy(measure, ap);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (length < 0) return length;
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(&text[0], text.size() + 1, fmt, ap);

  std::lock_guard<std::mutex> lock(platform_log::SinkMutex());
  if (platform_log::CurrentSink()) {
    platform_log::CurrentSink()(prio, tag, text.c_str());
  } else {
    std::fprintf(stderr, "%c/%s: %s\n", platform_log::PriorityLetter(prio), tag, text.c_str());
  }
  return length;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int result = __android_log_vprint(prio, tag, fmt, ap);
  va_end(ap);
  return result;
}
