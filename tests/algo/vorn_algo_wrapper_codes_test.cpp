// Operation and parameter codes of an initialised wrapper: which inner code
// each operation becomes, the unsupported codes, and the validation switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using vorn::VornAlgoOps;
using vorn::VornAlgoParams;
using vorn::VornAlgoWrapper;
using vorn_test::LogCapture;
using vorn_test::LogLine;
using wrapper_test::Error;
using wrapper_test::Hold;
using wrapper_test::HostStruct;
using wrapper_test::InitialisedFakeBackedWrapper;
using wrapper_test::Printf;
using wrapper_test::ScopedFakeInner;
using wrapper_test::ValidationByte;
using wrapper_test::Warning;

// Request and reply buffers of every wrapper operation, well formed.
struct HostBuffers {
  std::unique_ptr<vorn::pcc_merge_input> pcc_in = HostStruct<vorn::pcc_merge_input>();
  std::unique_ptr<vorn::pcc_merge_output> pcc_out = HostStruct<vorn::pcc_merge_output>();
  std::unique_ptr<vorn::gamut_merge_input> merge_in = HostStruct<vorn::gamut_merge_input>();
  std::unique_ptr<vorn::gamut_interpolate_input> blend_in =
      HostStruct<vorn::gamut_interpolate_input>();
  // Shared by the gamut merge and the interpolation, which take different requests but the same
  // reply type.
  std::unique_ptr<vorn::gamut_merge_output> gamut_out = HostStruct<vorn::gamut_merge_output>();
};

// Sends operation `op` with well-formed payloads and gives its status.
int Send(VornAlgoWrapper& wrapper, HostBuffers& b, VornAlgoOps op) {
  // The payloads last for one call only, while the buffers they refer to belong to b and can be
  // reused for the next request.
  kiv::GenericPayload in, out;
  switch (op) {
    case vorn::kAlgoOpPccMerge:
      Hold(in, b.pcc_in.get());
      Hold(out, b.pcc_out.get());
      break;
    case vorn::kAlgoOpGamutMerge:
      Hold(in, b.merge_in.get());
      Hold(out, b.gamut_out.get());
      break;
    // Takes the interpolation and any other code, so a code without its own case would be sent
    // with interpolation buffers.
    default:
      Hold(in, b.blend_in.get());
      Hold(out, b.gamut_out.get());
      break;
  }
  return wrapper.ProcessOps(op, in, &out);
}

// The inner codes the fakes received, in order.
std::vector<int> InnerCodes() {
  // Reads the same journal that the tests reach through their ScopedFakeInner, so clearing
  // inner->requests also restarts this list.
  std::vector<int> codes;
  for (const wrapper_test::InnerRequest& r : wrapper_test::Journal().requests)
    codes.push_back(r.op);
  return codes;
}

// Sends the switch as a one-byte payload under parameter code 0 and gives back the wrapper's
// status, so a caller can tell a refusal from a change.
int SetValidation(VornAlgoWrapper& wrapper, unsigned char value) {
  ValidationByte byte(value);
  return wrapper.SetParameter(vorn::kParamGamutValidation, byte.payload);
}

TEST(vorn_algo_wrapper_codes_test, each_operation_is_forwarded_under_its_inner_code) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  HostBuffers buffers;
  EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpPccMerge), 0);
  EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge), 0);
  EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpGamutInterpolate), 0);
  // The gamut merge arrives as 3 because validation has not been switched on; with it on, the same
  // operation would arrive as 5.
  EXPECT_EQ(InnerCodes(), (std::vector<int>{2, 3, 4}));
}

TEST(vorn_algo_wrapper_codes_test, the_inner_status_comes_back_unchanged) {
  // The values -1 and 17 are neither success nor one of the wrapper's own refusals (-22 and -95),
  // so any mapping or clamping of the inner status would show.
  const int statuses[] = {0, -22, -1, 17};
  for (int status : statuses) {
    ScopedFakeInner inner;
    inner->process_status = status;
    auto wrapper = InitialisedFakeBackedWrapper();
    HostBuffers buffers;
    LogCapture log;
    EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpPccMerge), status);
    EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge), status);
    EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpGamutInterpolate), status);
    EXPECT_TRUE(log.lines().empty()) << "the wrapper adds no line for an inner status";
  }
}

TEST(vorn_algo_wrapper_codes_test,
     unsupported_operation_codes_get_minus_95_and_line_116_every_time) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  const int codes[] = {3, -1, 7, 2147483647};
  // Both payloads stay empty. The answer is still -95, so the code is rejected before the contents
  // of the payloads matter.
  kiv::GenericPayload in, out;
  for (int code : codes) {
    // The second try must give the same status and the same line, so a refused code may not leave
    // an entry behind in the table.
    for (int time = 0; time < 2; ++time) {
      LogCapture log;
      EXPECT_EQ(wrapper->ProcessOps(static_cast<VornAlgoOps>(code), in, &out), -95) << code;
      EXPECT_EQ(log.lines(), (std::vector<LogLine>{Warning(
                                 "VornAlgoWrapper::ProcessOps():116 Unsupported ProcessOps op " +
                                 std::to_string(code))}));
    }
  }
  // No unsupported code may reach the inner object. The valid request that follows shows that the
  // wrapper still dispatches after the refusals.
  EXPECT_TRUE(inner->requests.empty());
  HostBuffers buffers;
  EXPECT_EQ(Send(*wrapper, buffers, vorn::kAlgoOpGamutInterpolate), 0) << "the table is unchanged";
}

TEST(vorn_algo_wrapper_codes_test, a_null_reply_is_refused_before_the_code_is_looked_up) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  // Codes 3 and -1 would get -95 with a reply present. Here they get -22 like the supported ones,
  // which proves that the null check comes first.
  const int codes[] = {0, 1, 2, 3, -1};
  kiv::GenericPayload in;
  for (int code : codes) {
    LogCapture log;
    EXPECT_EQ(wrapper->ProcessOps(static_cast<VornAlgoOps>(code), in, nullptr), -22) << code;
    // The line prints the address of the inner object, so the expected text is built from the
    // first address the fake recorded. A non-null impl_ and init_done_ 1 leave the null reply as
    // the only cause.
    EXPECT_EQ(
        log.lines(),
        (std::vector<LogLine>{Error(Printf(
            "VornAlgoWrapper::ProcessOps():110 Invalid params init_done_ 1, impl_ %pK, out %pK",
            inner->addresses.at(0), static_cast<void*>(nullptr)))}));
  }
  EXPECT_TRUE(inner->requests.empty());
}

TEST(vorn_algo_wrapper_codes_test, get_parameter_supports_no_code) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  const int codes[] = {0, 1, -1};
  kiv::GenericPayload payload;
  for (int code : codes) {
    LogCapture log;
    EXPECT_EQ(wrapper->GetParameter(static_cast<VornAlgoParams>(code), &payload), -95);
    // A null payload also gets -95 and not -22, so the code alone decides and the pointer is not
    // checked first.
    EXPECT_EQ(wrapper->GetParameter(static_cast<VornAlgoParams>(code), nullptr), -95);
    const LogLine warning =
        Warning("VornAlgoWrapper::GetParameter():100 Unsupported GetProperty param " +
                std::to_string(code));
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{warning, warning}));
  }
}

TEST(vorn_algo_wrapper_codes_test,
     unsupported_parameter_codes_get_minus_95_and_line_86_every_time) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  // A payload that would turn validation on under code 0. The code is thus the only reason for a
  // refusal, and a wrapper that ignored the code would be caught by the merge below.
  ValidationByte on(1);
  // Code 1 comes back after -1 to show that an earlier refusal does not change a later one.
  const int codes[] = {1, -1, 1};
  for (int code : codes) {
    LogCapture log;
    EXPECT_EQ(wrapper->SetParameter(static_cast<VornAlgoParams>(code), on.payload), -95);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{Warning(
                               "VornAlgoWrapper::SetParameter():86 Unsupported SetProperty param " +
                               std::to_string(code))}));
  }
  HostBuffers buffers;
  // Sent before the switch is set, so this merge must arrive as 3. The second one, after code 0 is
  // accepted, must arrive as 5.
  Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge);
  EXPECT_EQ(SetValidation(*wrapper, 1), 0) << "code 0 still works";
  Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge);
  EXPECT_EQ(InnerCodes(), (std::vector<int>{3, 5})) << "the refused codes set nothing";
}

struct ValidationCase {
  unsigned char byte;
  int gamut_merge_code;
};

TEST(vorn_algo_wrapper_codes_test, any_non_zero_validation_byte_turns_a_gamut_merge_into_code_5) {
  // 0x80 has its lowest bit clear, so a test of that bit alone would miss it. The final 0x00
  // follows non-zero values and shows that the switch can be turned off again.
  const ValidationCase cases[] = {{0x00, 3}, {0x01, 5}, {0x80, 5}, {0xFF, 5}, {0x00, 3}};
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  HostBuffers buffers;
  for (const ValidationCase& c : cases) {
    // Starts a new list for each byte; the comparison below expects exactly the three requests of
    // this round.
    inner->requests.clear();
    EXPECT_EQ(SetValidation(*wrapper, c.byte), 0);
    Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge);
    Send(*wrapper, buffers, vorn::kAlgoOpGamutInterpolate);
    Send(*wrapper, buffers, vorn::kAlgoOpPccMerge);
    // Only the gamut merge depends on the switch: interpolation stays 4 and the PCC merge stays 2
    // for every byte.
    EXPECT_EQ(InnerCodes(), (std::vector<int>{c.gamut_merge_code, 4, 2}))
        << static_cast<int>(c.byte);
  }
}

TEST(vorn_algo_wrapper_codes_test, the_validation_switch_survives_deinit_and_init) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  EXPECT_EQ(SetValidation(*wrapper, 1), 0);
  wrapper->Deinit();
  // The refused 0 must not be stored either. If it were, the merge after Init would arrive as 3
  // instead of 5.
  EXPECT_EQ(SetValidation(*wrapper, 0), -22) << "refused while not initialised";
  wrapper->Init();
  HostBuffers buffers;
  Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge);
  ASSERT_EQ(inner->requests.size(), 1u);
  EXPECT_EQ(inner->requests[0].op, 5);
  // Init after Deinit creates a second inner object, so the switch has to be kept in the wrapper
  // to survive the change.
  EXPECT_EQ(inner->requests[0].object, 2) << "sent to the new inner object";
}

TEST(vorn_algo_wrapper_codes_test, a_wrapper_starts_with_validation_off) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  HostBuffers buffers;
  // Sent without any earlier SetParameter call, so code 3 here shows the initial value of the
  // switch.
  Send(*wrapper, buffers, vorn::kAlgoOpGamutMerge);
  EXPECT_EQ(InnerCodes(), (std::vector<int>{3}));
}

}  // namespace
