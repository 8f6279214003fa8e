// The log level is read from the property when the library is loaded and at
// no other time: this test loads libvorn-algo at run time as a host does,
// changes the property while it stays loaded, and loads it again.
#include <cutils/property_table.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "vorn_algo_interface.h"
#include "vorn_status.h"

namespace {

using Lines = std::vector<std::string>;
using Factory = vorn::VornAlgoInterface* (*)(int, int);

constexpr char kProperty[] = "vendor.display.yatloglevel";

struct LevelCase {
  const char* value;  // nullptr: unset
  std::uint32_t level;
};

// The values and the levels they give at load.
// clang-format off
const LevelCase kLevels[] = {
    {nullptr, 1}, {"", 1},     {"0", 0},     {"1", 1},    {"2", 2},   {"3", 1},
    {"10", 1},    {"-1", 1},   {" 2", 2},    {"+2", 2},   {"2abc", 2}, {"abc", 0},
    {"0x2", 0},   {"\t\n1", 1}, {"-0", 0},   {"4294967298", 1}, {"99999999999999999999", 1},
};
// clang-format on

void SetProperty(const char* value) {
  if (value != nullptr) {
    platform_properties::Set(kProperty, value);
  } else {
    platform_properties::Clear(kProperty);
  }
}

std::string Printable(const char* value) {
  return value ? "\"" + std::string(value) + "\"" : "(unset)";
}

// One load of the library, closed and proven unloaded at the end.
class LoadedLibrary {
 public:
  LoadedLibrary() : handle_(dlopen(VORN_ALGO_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  Factory factory() const {
    return reinterpret_cast<Factory>(dlsym(handle_, "GetVornAlgoInterface"));
  }

  // Closes the library; true when it is really gone from the process.
  bool Unload() {
    dlclose(handle_);
    handle_ = nullptr;
    void* still_there = dlopen(VORN_ALGO_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (still_there == nullptr) return true;
    dlclose(still_there);
    return false;
  }

 private:
  void* handle_;
};

std::string Info(const char* function, int line, const std::string& text) {
  return "4 KIV VornAlgo::" + std::string(function) + "():" + std::to_string(line) + " " + text;
}

std::string PointerText(const void* address) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", address);
  return std::string(text) + "K";
}

// What the loaded unit writes for a creation, a refused version pair and a
// request to an object that is not initialised.
Lines Observe(Factory factory) {
  vorn_test::LogCapture log;
  std::unique_ptr<vorn::VornAlgoInterface> algo(factory(2, 0));
  EXPECT_NE(algo, nullptr);
  EXPECT_EQ(factory(3, 0), nullptr);
  vorn::VornYatPayload in{};
  vorn::VornYatPayload out{};
  if (algo) {
    EXPECT_EQ(algo->ProcessOps(vorn::kOpPccMerge, in, &out), vorn::kStatusInvalid);
  }
  Lines lines;
  for (const vorn_test::LogLine& line : log.lines()) {
    lines.push_back(std::to_string(line.prio) + " " + line.tag + " " + line.text);
  }
  // The line of the refused request is an error and is always written; its
  // address differs from call to call, so it is checked here and dropped.
  const std::string refused =
      "6 KIV VornAlgo::ProcessOps():106 Invalid params init_done_ 0 output " + PointerText(&out);
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) {
    EXPECT_EQ(lines.back(), refused);
    lines.pop_back();
  }
  return lines;
}

Lines Expected(std::uint32_t level) {
  Lines lines;
  if (level != 0) lines.push_back(Info("GetVornAlgoInterface", 21, "VornAlgo created"));
  if (level >= 2) {
    lines.push_back(Info("GetVornAlgoInterface", 24, "Invalid major_version 3 minor_version 0"));
    lines.push_back(Info("ProcessOps", 104, "Process Ops called, op = 2"));
  }
  return lines;
}

class vorn_algo_reload_test : public ::testing::Test {
 protected:
  ~vorn_algo_reload_test() override { platform_properties::Clear(kProperty); }
};

TEST_F(vorn_algo_reload_test, each_load_takes_the_level_the_property_has_then) {
  for (const LevelCase& c : kLevels) {
    SetProperty(c.value);
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded()) << dlerror();
    const Factory factory = library.factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(Observe(factory), Expected(c.level)) << Printable(c.value);

    // A change while loaded is not seen.
    SetProperty(c.level == 2 ? "0" : "2");
    EXPECT_EQ(Observe(factory), Expected(c.level)) << Printable(c.value) << " then changed";
    ASSERT_TRUE(library.Unload())
        << "libvorn-algo stays loaded after dlclose, so a reload would keep the old level";
  }
}

TEST_F(vorn_algo_reload_test, a_reload_reads_the_property_again) {
  const struct {
    const char* at_load;
    const char* while_loaded;
    std::uint32_t level;
  } loads[] = {{"0", "2", 0}, {"2", "0", 2}, {"1", "2", 1}, {nullptr, "0", 1}, {"0", nullptr, 0}};
  for (const auto& load : loads) {
    SetProperty(load.at_load);
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded()) << dlerror();
    const Factory factory = library.factory();
    ASSERT_NE(factory, nullptr);
    SetProperty(load.while_loaded);
    EXPECT_EQ(Observe(factory), Expected(load.level)) << Printable(load.at_load);
    ASSERT_TRUE(library.Unload());
  }
}

}  // namespace
