// The PCC entry points as a host reaches them: libvorn-algo loaded at run
// time under several values of the log-level property. The PCC units read the
// property at load and drop it, so every load merges to the same bits and
// no load or merge writes a log line.
#include <cutils/property_table.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using namespace pcc_test;  // the set helpers

using PairMerge = int (*)(const pcc_coeff_data&, const pcc_coeff_data&, pcc_coeff_data&);
using SetMerge = int (*)(const pcc_coeff_data*, const pcc_coeff_data*, const pcc_coeff_data*,
                         const double*, double, pcc_coeff_data&);

constexpr char kProperty[] = "vendor.display.yatloglevel";
constexpr char kAssimilatePair[] = "_ZN13PCCAssimilate14AssimilatePairERK14pcc_coeff_dataS2_RS0_";
constexpr char kAssimilateSet[] =
    "_ZN13PCCAssimilate13AssimilateSetEPK14pcc_coeff_dataS2_S2_PKddRS0_";

void SetProperty(const char* value) {
  if (value != nullptr) {
    platform_properties::Set(kProperty, value);
  } else {
    platform_properties::Clear(kProperty);
  }
}

TEST(runtime_load_test, every_load_merges_alike_and_logs_nothing) {
  const char* const values[] = {nullptr, "0", "1", "2", "abc"};
  pcc_coeff_data first_chain = ZeroSet();
  for (const char* value : values) {
    SCOPED_TRACE(value ? value : "(unset)");
    SetProperty(value);
    vorn_test::LogCapture log;
    void* library = dlopen(VORN_ALGO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto pair = reinterpret_cast<PairMerge>(dlsym(library, kAssimilatePair));
    const auto chain = reinterpret_cast<SetMerge>(dlsym(library, kAssimilateSet));
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(chain, nullptr);

    pcc_coeff_data out = ZeroSet();
    EXPECT_EQ(pair(MixedSignLeft(), MixedSignRight(), out), 0);
    for (int c = 0; c < kPccChannels; ++c) {
      for (int k = 0; k < kPccTerms; ++k) {
        EXPECT_EQ(BitsOf(out.coeff[c][k]), kMixedSignMergeBits[c][k]) << Where(c, k);
      }
    }
    const pcc_coeff_data squares = SquaresSet();
    pcc_coeff_data folded = ZeroSet();
    EXPECT_EQ(chain(&squares, nullptr, &squares, nullptr, 0.5, folded), 0);
    if (value == nullptr) first_chain = folded;
    EXPECT_TRUE(SameCoefficientBits(folded, first_chain));

    dlclose(library);
    EXPECT_TRUE(log.lines().empty());
  }
  SetProperty(nullptr);
}

}  // namespace
