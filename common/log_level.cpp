#include "common/log_level.h"

#include <cutils/properties.h>

#include <cstdlib>

namespace vorn {
namespace {

// Returns the length property_get reports; `value` holds the text.
int ReadProperty(char (&value)[PROPERTY_VALUE_MAX]) {
  for (char& c : value) c = '\0';
  return property_get(kLogLevelProperty, value, nullptr);
}

}  // namespace

std::uint32_t LogLevelFromProperty() {
  char value[PROPERTY_VALUE_MAX];
  if (ReadProperty(value) < 1) return kDefaultLogLevel;
  // strtol follows atoi's rule but is defined for every text: a value beyond
  // the range of long saturates, and any value outside 0 … 2 keeps the
  // default rather than wrapping into range.
  const long level = std::strtol(value, nullptr, 10);
  return (level >= 0 && level <= 2) ? static_cast<std::uint32_t>(level) : kDefaultLogLevel;
}

void ReadAndDiscardLogLevelProperty() {
  char value[PROPERTY_VALUE_MAX];
  ReadProperty(value);
}

}  // namespace vorn
