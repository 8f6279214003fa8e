// On the 32-bit target a descriptor's payload is an address only in its low
// half; the high half is ignored, except by the interpolation's null test,
// which looks at all 64 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/algo/vorn_algo_fixtures.h"
#include "tests/support/log_capture.h"
#include "vorn_algo.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;
using vorn::VornAlgo;

// Only bits above the low 32 are set, so narrowing this value to a 32-bit address gives 0.
constexpr std::uint64_t kHighHalf = 0xDEADBEEF00000000ull;

// Runs its tests at log level "1", and skips them where pointers are 8 bytes wide.
class vorn_algo_address_width_test : public ::testing::Test {
 protected:
  // Skipping here, and not in a helper called by the tests, keeps the test bodies from running at
  // all.
  void SetUp() override {
    if (sizeof(void*) == 8)
      GTEST_SKIP() << "a 64-bit address has no ignored high half; shown in the ARM run";
  }
  ScopedLogLevel level_{"1"};
};

// The expected text shows a null pointer, not the high half, because the address has been narrowed
// by the time it is logged.
std::string NullStructLine() {
  return Error("VersionCheck", 40, "Invalid params : p " + PointerText(nullptr));
}

TEST_F(vorn_algo_address_width_test, a_zero_low_half_is_a_missing_struct) {
  auto algo = InitialisedAlgo();
  auto pcc = PccRequest();
  auto merge = GamutMergeRequest();
  auto blend = GamutInterpolateRequest(0.5);
  auto pcc_reply = PccReply();
  auto gamut_reply = GamutReply();
  // Taken before the first request, so the comparison at the end covers all eight failing calls,
  // four operations in two rounds.
  const auto pcc_reply_before = CopyOf(*pcc_reply);
  const auto gamut_reply_before = CopyOf(*gamut_reply);
  struct Case {
    vorn::VornYatOps op;
    VornYatPayload in, out;
  };
  // The first round spoils the request descriptor, the second the reply descriptor. The cases are
  // rebuilt in each round, so the other descriptor is intact.
  for (const bool in_request : {true, false}) {
    Case cases[] = {
        {vorn::kOpPccMerge, DescriptorOf(*pcc), DescriptorOf(*pcc_reply)},
        {vorn::kOpGamutMerge, DescriptorOf(*merge), DescriptorOf(*gamut_reply)},
        {vorn::kOpGamutMergeWithValidation, DescriptorOf(*merge), DescriptorOf(*gamut_reply)},
        // Passes the 64-bit null test, then fails in VersionCheck like the others.
        {vorn::kOpGamutInterpolate, DescriptorOf(*blend), DescriptorOf(*gamut_reply)},
    };
    for (Case& c : cases) {
      (in_request ? c.in : c.out).payload = kHighHalf;
      // A new capture for each case ties exactly one line to each call.
      vorn_test::LogCapture log;
      EXPECT_EQ(algo->ProcessOps(c.op, c.in, &c.out), vorn::kStatusInvalid) << "op " << c.op;
      EXPECT_EQ(Rendered(log), Lines{NullStructLine()})
          << "op " << c.op << " in request " << in_request;
    }
  }
  EXPECT_TRUE(SameBytes(*pcc_reply, *pcc_reply_before));
  EXPECT_TRUE(SameBytes(*gamut_reply, *gamut_reply_before));
}

// Sends each request twice, with plain addresses and then with the high half filled, and expects
// the same reply bytes.
TEST_F(vorn_algo_address_width_test, a_high_half_beside_a_valid_address_is_ignored) {
  auto algo = InitialisedAlgo();
  auto pcc = PccRequest();
  auto merge = GamutMergeRequest();
  auto blend = GamutInterpolateRequest(0.75);
  struct Case {
    vorn::VornYatOps op;
    void* request;
    std::uint32_t request_size, reply_size;
  };
  const Case cases[] = {
      {vorn::kOpPccMerge, pcc.get(), kPccRequestSize, kPccReplySize},
      {vorn::kOpGamutMerge, merge.get(), kGamutMergeRequestSize, kGamutReplySize},
      {vorn::kOpGamutMergeWithValidation, merge.get(), kGamutMergeRequestSize, kGamutReplySize},
      {vorn::kOpGamutInterpolate, blend.get(), kGamutInterpolateRequestSize, kGamutReplySize},
  };
  for (const Case& c : cases) {
    // The reference run has its own reply block and comes before the capture starts, so the final
    // log check covers only the second run.
    Block plain_reply(c.reply_size, c.reply_size);
    VornYatPayload plain_out = DescriptorOf(plain_reply.data(), c.reply_size);
    ASSERT_EQ(algo->ProcessOps(c.op, DescriptorOf(c.request, c.request_size), &plain_out),
              vorn::kStatusOk);

    Block reply(c.reply_size, c.reply_size);
    VornYatPayload in = DescriptorOf(c.request, c.request_size);
    VornYatPayload out = DescriptorOf(reply.data(), c.reply_size);
    // OR leaves the low half alone: 0x1000 becomes 0xDEADBEEF00001000, which narrows to 0x1000
    // again.
    in.payload |= kHighHalf;
    out.payload |= kHighHalf;
    vorn_test::LogCapture log;
    EXPECT_EQ(algo->ProcessOps(c.op, in, &out), vorn::kStatusOk) << "op " << c.op;
    // Compares the whole block, so a difference in any byte of the reply fails the test, not just
    // one in the status.
    EXPECT_EQ(reply.bytes(), plain_reply.bytes()) << "op " << c.op;
    // A missing-struct line here would mean that the high half had reached a check it should not
    // affect.
    EXPECT_EQ(Rendered(log), Lines{}) << "op " << c.op;
  }
}

}  // namespace
