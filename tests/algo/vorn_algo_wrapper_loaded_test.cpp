// The wrapper as a host reaches it: libvorn-algo loaded at run time with the
// log level 2 in the property, the factory found by its plain name.
#include <cutils/property_table.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kiv/generic_payload.h"
#include "tests/support/log_capture.h"
#include "vorn_algo_intf.h"
#include "vorn_data_structs.h"

namespace {

using vorn_test::LogCapture;
using vorn_test::LogLine;
using Factory = vorn::VornAlgoIntf* (*)();

// Loads the algorithm library with dlopen and drives the wrapper through nothing but the factory
// pointer that dlsym returns. LoadedFactory() does the loading on its first call and hands the
// same pointer to each test, so the tests may run in any order. A test makes its own wrapper from
// that pointer, calls Init() before any request, and compares the captured log with exact texts.
// Those texts depend on level 2, which has to be in the property while the library is being
// loaded.
std::string AddressText(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", p);
  return text;
}

// Loads the library once for the program, after setting the level it reads
// while loading.
Factory LoadedFactory() {
  static Factory factory = [] {
    platform_properties::Set("vendor.display.yatloglevel", "2");
    // RTLD_LOCAL keeps the library's symbols out of the global lookup, so the factory can be
    // reached only through this handle. The handle is not closed, which keeps the returned pointer
    // valid until the program ends.
    void* library = dlopen(VORN_ALGO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    platform_properties::Clear("vendor.display.yatloglevel");
    EXPECT_NE(library, nullptr) << dlerror();
    // The lookup uses the unmangled name, so it succeeds only while the factory is exported with C
    // linkage.
    return library ? reinterpret_cast<Factory>(dlsym(library, "GetVornAlgoIntf")) : nullptr;
  }();
  return factory;
}

TEST(vorn_algo_wrapper_loaded_test, the_factory_is_found_by_its_plain_name_and_logs_at_level_2) {
  ASSERT_NE(LoadedFactory(), nullptr);
  LogCapture log;
  std::unique_ptr<vorn::VornAlgoIntf> wrapper(LoadedFactory()());
  ASSERT_NE(wrapper, nullptr);
  // The expected text is the address followed by a literal K: the formatter takes %p and prints
  // the K of "%pK" as an ordinary letter.
  const std::vector<LogLine> expected = {
      {4, "KIV",
       "VornAlgoWrapper::GetVornAlgoIntf():18 VornAlgoWrapper created " +
           AddressText(wrapper.get()) + "K"}};
  EXPECT_EQ(log.lines(), expected);
}

TEST(vorn_algo_wrapper_loaded_test, a_request_logs_the_wrapper_entry_before_the_inner_entry) {
  ASSERT_NE(LoadedFactory(), nullptr);
  std::unique_ptr<vorn::VornAlgoIntf> wrapper(LoadedFactory()());
  // Capturing starts after the factory call, so the "created" line of the wrapper is not among the
  // four texts counted below.
  LogCapture log;
  ASSERT_EQ(wrapper->Init(), 0);
  auto request = std::make_unique<vorn::pcc_merge_input>();
  request->version = sizeof(vorn::pcc_merge_input);
  auto reply = std::make_unique<vorn::pcc_merge_output>();
  reply->version = sizeof(vorn::pcc_merge_output);
  kiv::GenericPayload in, out;
  in.Describe(sizeof(*request), request.get(), 1, false);
  out.Describe(sizeof(*reply), reply.get(), 1, false);
  EXPECT_EQ(wrapper->ProcessOps(vorn::kAlgoOpPccMerge, in, &out), 0);
  const std::vector<std::string> texts = log.texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "VornAlgo::GetVornAlgoInterface():21 VornAlgo created");
  // The same request carries two codes: the host's PCC merge is op 0 here, and the wrapper passes
  // it on as op 2 in the next text.
  EXPECT_EQ(texts[1], "VornAlgoWrapper::ProcessOps():108 Process Ops called, op = 0");
  EXPECT_EQ(texts[2], "VornAlgo::ProcessOps():104 Process Ops called, op = 2");
  EXPECT_EQ(texts[3], "VornAlgo::ProcessPccMerge():144 PCC Merge result: 0");
}

TEST(vorn_algo_wrapper_loaded_test, the_host_deletes_the_wrapper_through_the_interface) {
  ASSERT_NE(LoadedFactory(), nullptr);
  LogCapture log;
  vorn::VornAlgoIntf* wrapper = LoadedFactory()();
  ASSERT_EQ(wrapper->Init(), 0);
  delete wrapper;  // de-initialises and frees the inner object (the leak checker watches)
}

}  // namespace
