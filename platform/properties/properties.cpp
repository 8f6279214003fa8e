/*
 * Answers property reads from a mutex-guarded table first, then from the environment, and last
 * from the caller's default. An empty text counts as unset throughout.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "cutils/properties.h"
#include "cutils/property_table.h"

namespace platform_properties {
namespace {

// Built on first use, so that code running during static initialisation can already call in.
std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::string>& Table() {
  static std::map<std::string, std::string> table;
  return table;
}

// The value `key` has now, or an empty text when it is unset.
std::string Lookup(const std::string& key) {
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    const auto it = Table().find(key);
    // A key set to an empty text ends the search here, so it hides the environment variable and
    // property_get falls to the default.
    if (it != Table().end()) return it->second;
  }
  const char* from_environment = std::getenv(EnvironmentName(key).c_str());
  return from_environment ? from_environment : "";
}

// Copies at most PROPERTY_VALUE_MAX − 1 bytes and the zero; returns the
// length copied.
int CopyValue(const std::string& text, char* value) {
  // At most 91 bytes: a 100-byte text is cut to 91 and 91 is returned.
  const size_t length = std::min(text.size(), size_t{PROPERTY_VALUE_MAX - 1});
  std::memcpy(value, text.data(), length);
  value[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

void Set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Table()[key] = value;
}

void Clear(const std::string& key) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Table().erase(key);
}

std::string EnvironmentName(const std::string& key) {
  std::string name = "PROP_";
  for (const char c : key) {
    // toupper is undefined for negative values, hence the unsigned cast; "a.b" gives "PROP_A_B".
    name += (c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

}  // namespace platform_properties

extern "C" int property_get(const char* key, char* value, const char* default_value) {
  const std::string text = key ? platform_properties::Lookup(key) : std::string();
  if (!text.empty()) return platform_properties::CopyValue(text, value);
  // The default is cut to the same limit; without one, value stays untouched.
  if (default_value) return platform_properties::CopyValue(default_value, value);
  return 0;
}
