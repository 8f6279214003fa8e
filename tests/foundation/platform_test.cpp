// The host stand-ins behave as the library expects of the device's libraries.
#include <gtest/gtest.h>

#include <android/log.h>
#include <cutils/properties.h>
#include <cutils/property_table.h>
#include <kiv/generic_payload.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"

namespace {

using vorn_test::ScopedNullDebugHandler;
using vorn_test::ScopedRecordingDebugHandler;

TEST(platform_test, property_get_returns_the_length_and_copies_at_most_92_bytes) {
  // The eight spare bytes, filled with 'x', make a write past the 92-byte limit visible without
  // leaving the array.
  char value[PROPERTY_VALUE_MAX + 8];
  std::memset(value, 'x', sizeof(value));
  platform_properties::Set("test.key", std::string(150, 'a'));
  // The result is the length that was copied, 91, and not the 150 characters of the stored value.
  EXPECT_EQ(property_get("test.key", value, nullptr), PROPERTY_VALUE_MAX - 1);
  EXPECT_EQ(value[PROPERTY_VALUE_MAX - 1], '\0');
  EXPECT_EQ(value[PROPERTY_VALUE_MAX], 'x');  // nothing written past the 92 bytes

  platform_properties::Clear("test.key");
  // An unset key with a null default gives length 0; with a default, the default is copied and its
  // length returned.
  EXPECT_EQ(property_get("test.key", value, nullptr), 0);
  EXPECT_EQ(property_get("test.key", value, "dflt"), 4);
  EXPECT_STREQ(value, "dflt");
}

TEST(platform_test, environment_fills_unset_keys) {
  EXPECT_EQ(platform_properties::EnvironmentName("vendor.display.yatloglevel"),
            "PROP_VENDOR_DISPLAY_YATLOGLEVEL");
  char value[PROPERTY_VALUE_MAX];
  ::setenv("PROP_TEST_FROM_ENV", "2", 1);
  EXPECT_EQ(property_get("test.from_env", value, nullptr), 1);
  EXPECT_STREQ(value, "2");
  platform_properties::Set("test.from_env", "0");  // the table wins
  EXPECT_EQ(property_get("test.from_env", value, nullptr), 1);
  EXPECT_STREQ(value, "0");
  platform_properties::Clear("test.from_env");
  ::unsetenv("PROP_TEST_FROM_ENV");
}

TEST(platform_test, a_log_line_is_cut_at_the_buffer_as_logcat_cuts_it) {
  vorn_test::LogCapture capture;
  const std::string long_text(2000, 'a');
  // The result counts what was kept: 1023 characters, which with the closing zero fill 1024 bytes.
  // A plain snprintf would return 2000 here.
  EXPECT_EQ(__android_log_print(6, "KIV", "%s", long_text.c_str()), 1023);
  EXPECT_EQ(__android_log_print(4, "KIV", "%d %s", 7, "short"), 7);
  const std::vector<std::string> texts = capture.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], long_text.substr(0, 1023));
  EXPECT_EQ(texts[1], "7 short");
}

// An array of char has no padding, so the size is exactly 552 and the 551 described in the next
// test is one byte short.
struct Element {
  char bytes[552];
};

TEST(platform_test, get_payload_tests_size_then_buffer) {
  ScopedRecordingDebugHandler handler;
  Element element{};
  Element* typed = nullptr;
  std::uint32_t count = 0;
  kiv::GenericPayload payload;

  payload.Describe(551, &element, 1, false);
  EXPECT_EQ(payload.GetPayload(typed, count), -22);
  EXPECT_TRUE(handler.calls().empty());

  payload.Describe(552, nullptr, 1, false);
  EXPECT_EQ(payload.GetPayload(typed, count), -12);
  payload.Describe(552, nullptr, 1, true);
  EXPECT_EQ(payload.GetPayload(typed, count), -12);
  const auto calls = handler.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "PrintError");
  EXPECT_EQ(calls[0].format,
            "GenericPayload::%s:Payload was not properlycreated via CreatePayload");
  EXPECT_EQ(calls[0].text,
            "GenericPayload::GetPayload:Payload was not properlycreated via CreatePayload");
  EXPECT_EQ(calls[1].text,
            "GenericPayload::GetPayload:Payload was not properlycopied via CopyPayload");

  payload.Describe(552, &element, 2, false);
  EXPECT_EQ(payload.GetPayload(typed, count), 0);
  EXPECT_EQ(typed, &element);
  EXPECT_EQ(count, 2u);  // handed back untested
}

TEST(platform_test, create_and_copy_fill_the_payload) {
  kiv::GenericPayload created;
  Element* buffer = nullptr;
  ASSERT_EQ(created.CreatePayload(buffer, 1), 0);
  // The byte is written before the copy, so finding the 9 in a different buffer proves that the
  // contents were duplicated and not just the pointer.
  buffer->bytes[3] = 9;
  kiv::GenericPayload copied;
  ASSERT_EQ(copied.CopyPayload(created), 0);
  EXPECT_TRUE(copied.is_copied());
  EXPECT_FALSE(created.is_copied());
  EXPECT_NE(copied.buffer(), created.buffer());
  EXPECT_EQ(static_cast<Element*>(copied.buffer())->bytes[3], 9);
}

TEST(platform_test, a_null_debug_handler_skips_the_report) {
  ScopedNullDebugHandler no_handler;
  kiv::GenericPayload payload;
  // A matching size with a null buffer leads to the branch that would report through the handler.
  // With none installed the call must still return -12 and not go through the null pointer.
  payload.Describe(sizeof(Element), nullptr, 1, true);
  Element* typed = nullptr;
  std::uint32_t count = 0;
  EXPECT_EQ(payload.GetPayload(typed, count), -12);
}

}  // namespace
