#ifndef VORN_PLATFORM_ANDROID_LOG_SINK_H_
#define VORN_PLATFORM_ANDROID_LOG_SINK_H_

#include <functional>

// Host-only: where the stand-in's log lines go. By default each line goes to
// stderr as "<letter>/<tag>: <text>", the letter being the priority's (I, W,
// E, ...). A test can install a sink that records the lines instead.
namespace platform_log {

using Sink = std::function<void(int prio, const char* tag, const char* text)>;

// Installs `sink` for all later lines (an empty sink restores stderr) and
// returns the one it replaces.
Sink SetSink(Sink sink);

// The letter logcat shows for a priority.
char PriorityLetter(int prio);

}  // namespace platform_log

#endif  // VORN_PLATFORM_ANDROID_LOG_SINK_H_
