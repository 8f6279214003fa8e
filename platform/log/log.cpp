#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>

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

// A message is formatted into a fixed buffer and cut at its end, as logcat
// cuts long lines, so that writing a line never allocates: the library may
// log from code that must not throw.
constexpr std::size_t kLineCapacity = 1024;

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
  char text[kLineCapacity];
  const int length = std::vsnprintf(text, sizeof text, fmt, ap);
  if (length < 0) return length;

  std::lock_guard<std::mutex> lock(platform_log::SinkMutex());
  if (platform_log::CurrentSink()) {
    platform_log::CurrentSink()(prio, tag, text);
  } else {
    std::fprintf(stderr, "%c/%s: %s\n", platform_log::PriorityLetter(prio), tag, text);
  }
  return static_cast<int>(std::strlen(text));
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int result = __android_log_vprint(prio, tag, fmt, ap);
  va_end(ap);
  return result;
}
