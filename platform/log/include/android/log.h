#ifndef VORN_PLATFORM_ANDROID_LOG_H_
#define VORN_PLATFORM_ANDROID_LOG_H_

// Host stand-in for the device's log library: the two calls libvorn-algo
// makes, with the device's names and signatures.

#include <cstdarg>

extern "C" {

// Formats one message and writes it as one line under `tag`. Returns the
// number of bytes written, or a negative value on failure.
int __android_log_print(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// The same with the arguments already collected.
int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap)
    __attribute__((format(printf, 3, 0)));

}  // extern "C"

#endif  // VORN_PLATFORM_ANDROID_LOG_H_
