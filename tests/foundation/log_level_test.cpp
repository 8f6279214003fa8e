// The level the load-time read gives for each property value.
#include <gtest/gtest.h>

#include <cutils/property_table.h>

#include <string>

#include "common/log_level.h"

namespace {

struct LevelCase {
  const char* value;  // nullptr: unset
  std::uint32_t level;
};

// The table pins how text turns into a level: leading white space and a sign are accepted, reading
// stops at the first character that is not a digit, so "0x2" gives 0, and a number outside 0 to 2
// gives 1. 4294967298 is 2^32 + 2 and would pass as 2 if it were cut to 32 bits.
TEST(log_level_test, property_values_and_their_levels) {
  // clang-format off
  const LevelCase cases[] = {
      {nullptr, 1}, {"", 1},    {"0", 0},   {"1", 1},    {"2", 2},      {"3", 1},
      {"10", 1},    {"-1", 1},  {" 2", 2},  {"+2", 2},   {"2abc", 2},   {"abc", 0},
      {"0x2", 0},   {"\t\n1", 1}, {"-0", 0}, {"4294967298", 1}, {"99999999999999999999", 1},
  };
  // clang-format on
  for (const LevelCase& c : cases) {
    if (c.value) {
      platform_properties::Set(vorn::kLogLevelProperty, c.value);
    } else {
      platform_properties::Clear(vorn::kLogLevelProperty);
    }
    // The "(unset)" text is needed because streaming a null char pointer is undefined.
    EXPECT_EQ(vorn::LogLevelFromProperty(), c.level) << (c.value ? c.value : "(unset)");
  }
  platform_properties::Clear(vorn::kLogLevelProperty);
}

TEST(log_level_test, a_value_of_the_largest_size_is_read_whole) {
  // 91 characters and the zero fill the 92-byte buffer exactly.
  platform_properties::Set(vorn::kLogLevelProperty, "2" + std::string(90, ' '));
  EXPECT_EQ(vorn::LogLevelFromProperty(), 2u);
  // The 2 lies behind the cut.
  platform_properties::Set(vorn::kLogLevelProperty, std::string(200, '0') + "2");
  EXPECT_EQ(vorn::LogLevelFromProperty(), 0u);  // cut to 91 zeros
  platform_properties::Clear(vorn::kLogLevelProperty);
}

}  // namespace
