#ifndef VORN_PLATFORM_CUTILS_PROPERTIES_H_
#define VORN_PLATFORM_CUTILS_PROPERTIES_H_

// Host stand-in for the device's system-property read.

// The largest property value, its terminating zero included.
#define PROPERTY_VALUE_MAX 92

extern "C" {

// Copies the value of `key` (at most PROPERTY_VALUE_MAX bytes with the
// terminating zero) into `value` and returns its length. When the property is
// unset or empty, copies `default_value` instead (nothing when it is null) and
// returns that length, 0 for a null default.
int property_get(const char* key, char* value, const char* default_value);

}  // extern "C"

#endif  // VORN_PLATFORM_CUTILS_PROPERTIES_H_
