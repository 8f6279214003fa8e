// The whole road: host payloads through the wrapper and the library's own
// inner object to the algorithms, against the entry points called directly.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "algo/vorn_algo_log.h"
#include "gamut_merge.h"
#include "pcc_assimilate.h"
#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_debug_handler.h"
#include "vorn_algo_intf.h"

namespace {

using vorn::gamut_interpolate_input;
using vorn::gamut_merge_input;
using vorn::gamut_merge_output;
using vorn::pcc_merge_input;
using vorn::pcc_merge_output;
using vorn_test::LogCapture;
using vorn_test::LogLine;
using wrapper_test::Error;
using wrapper_test::Hold;
using wrapper_test::HostStruct;
using wrapper_test::SameBytes;
using wrapper_test::ValidationByte;

// Both interface units at the default level, whatever the environment says.
class ScopedDefaultLogLevels {
 public:
  // The property is set before the units read it, because each unit works from the level it last
  // read. Tests that compare log lines hold this guard, so an info line appears or stays away for
  // a known reason.
  ScopedDefaultLogLevels() {
    platform_properties::Set(vorn::kLogLevelProperty, "1");
    ReadBoth();
  }
  // The property is cleared, not put back to an earlier value, and both units read again so that
  // the next test does not inherit the level kept from this one.
  ~ScopedDefaultLogLevels() {
    platform_properties::Clear(vorn::kLogLevelProperty);
    ReadBoth();
  }
  // A copy would run the destructor a second time and end the default level while the first guard
  // is still in scope.
  ScopedDefaultLogLevels(const ScopedDefaultLogLevels&) = delete;
  ScopedDefaultLogLevels& operator=(const ScopedDefaultLogLevels&) = delete;

 private:
  static void ReadBoth() {
    vorn::wrapper_log::ReadLogLevel();
    vorn::inner_algo::ReadLogLevel();
  }
};

// A wrapper from the exported factory, initialised; it owns the library's
// own inner object.
std::unique_ptr<vorn::VornAlgoIntf> HostWrapper() {
  // The capture lasts until the return, so a test's own LogCapture starts with none of these
  // set-up lines.
  LogCapture quiet;  // the factory's own line
  std::unique_ptr<vorn::VornAlgoIntf> wrapper(GetVornAlgoIntf());
  // Init makes the inner object, which logs its own creation, so this too has to happen under the
  // capture. EXPECT is used because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_EQ(wrapper->Init(), 0);
  return wrapper;
}

// A per-channel curve (0.6·x + 0.4·x² on each channel).
void SetCurve(pcc_coeff_data& set) {
  // The terms not named below have to be 0, whatever the struct held before.
  std::memset(set.coeff, 0, sizeof(set.coeff));
  for (int c = 0; c < kPccChannels; ++c) {
    // Term 1 + c is channel c itself and term 4 + c its square: an input of 0.5 gives 0.3 + 0.1 =
    // 0.4, and 1.0 stays 1.0.
    set.coeff[c][1 + c] = 0.6;
    set.coeff[c][4 + c] = 0.4;
  }
}

// A channel mix: each output is 0.8 of its own channel and 0.1 of each other.
void SetMix(pcc_coeff_data& set) {
  std::memset(set.coeff, 0, sizeof(set.coeff));
  for (int c = 0; c < kPccChannels; ++c) {
    // With three channels each row sums to 1.0, so equal channels pass unchanged, while (1, 0, 0)
    // becomes (0.8, 0.1, 0.1).
    for (int x = 0; x < kPccChannels; ++x) set.coeff[c][1 + x] = (x == c) ? 0.8 : 0.1;
  }
}

std::unique_ptr<pcc_merge_input> PccRequest() {
  auto request = HostStruct<pcc_merge_input>();
  SetCurve(request->pcc_left);
  SetMix(request->pcc_right);
  return request;
}

// Requests on two power-law LUTs of the 12-bit grid, gamma 2.2 first.
template <typename Request>
std::unique_ptr<Request> GammaRequest() {
  auto request = HostStruct<Request>();
  // The exponents multiply to 1, so one LUT roughly undoes the other. A blend request has a weight
  // too, which is not set here; the blend test sets its own.
  GamutMerge::Lut3D(2.2f, &request->gamut_info_left, 12);
  GamutMerge::Lut3D(1.0f / 2.2f, &request->gamut_info_right, 12);
  return request;
}

// The same LUTs with the left one's last entry off the grid: the validation
// refuses it, the merge itself does not mind.
std::unique_ptr<gamut_merge_input> OffGridRequest() {
  auto request = GammaRequest<gamut_merge_input>();
  // Only in_g is moved, from the grid's top value 4095 to 4094, so the check reports green alone
  // as invalid.
  request->gamut_info_left.entries[kLut3DEntries - 1].in_g = 4094;
  return request;
}

// Sends one request through ProcessOps and returns its status. The payloads live only for this
// call, but the result lands in the caller's reply struct, which the tests then compare.
template <typename Request, typename Reply>
int Send(vorn::VornAlgoIntf& wrapper, vorn::VornAlgoOps op, Request& request, Reply& reply) {
  kiv::GenericPayload in, out;
  Hold(in, &request);
  Hold(out, &reply);
  return wrapper.ProcessOps(op, in, &out);
}

TEST(vorn_algo_wrapper_end_to_end_test, a_pcc_merge_writes_what_the_entry_point_writes) {
  auto wrapper = HostWrapper();
  auto request = PccRequest();
  auto reply = HostStruct<pcc_merge_output>();
  // Starts from the same bytes as the reply, so the comparison of whole structs also covers the
  // fields that a merge does not write.
  auto expected = HostStruct<pcc_merge_output>();
  ASSERT_EQ(PCCAssimilate::AssimilatePair(request->pcc_left, request->pcc_right, expected->pcc_out),
            0);
  // Taken before the call, so that a write into the host's request would show.
  const auto request_before = std::make_unique<pcc_merge_input>(*request);
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpPccMerge, *request, *reply), 0);
  EXPECT_TRUE(SameBytes(*reply, *expected))
      << "version, reserved word and head kept, coefficients merged";
  EXPECT_TRUE(SameBytes(*request, *request_before));
}

TEST(vorn_algo_wrapper_end_to_end_test, a_gamut_merge_writes_what_the_entry_point_writes) {
  ScopedDefaultLogLevels levels;
  const unsigned char validation[] = {0, 1};
  // With the switch on, the wrapper sends the inner object a different code for the same merge. On
  // a well-formed LUT both ways have to give the same bytes.
  for (unsigned char on : validation) {
    SCOPED_TRACE(on ? "validation on" : "validation off");
    auto wrapper = HostWrapper();
    ValidationByte byte(on);
    {
      // SetParameter writes an info line at the default level, which is not part of what is
      // compared later.
      LogCapture quiet;
      ASSERT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, byte.payload), 0);
    }
    auto request = GammaRequest<gamut_merge_input>();
    auto reply = HostStruct<gamut_merge_output>();
    auto expected = HostStruct<gamut_merge_output>();
    ASSERT_EQ(GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right,
                                     &expected->gamut_info_out),
              0);
    // Begins after the set-up and the direct call, so only Send is heard. At level 1 a served
    // request writes nothing; the line for each operation needs level 2.
    LogCapture log;
    EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpGamutMerge, *request, *reply), 0);
    EXPECT_TRUE(SameBytes(*reply, *expected));
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(vorn_algo_wrapper_end_to_end_test, a_blend_writes_what_the_entry_point_writes_for_any_weight) {
  // One weight between the LUTs, both ends, and one on each side outside 0 to 1. The last two must
  // return 0 as well and match the direct call.
  const double weights[] = {0.25, 0.0, 1.0, -0.5, 1.5};
  auto wrapper = HostWrapper();
  for (double weight : weights) {
    SCOPED_TRACE(weight);
    auto request = GammaRequest<gamut_interpolate_input>();
    request->weight = weight;
    auto reply = HostStruct<gamut_merge_output>();
    auto expected = HostStruct<gamut_merge_output>();
    vorn_test::ScopedRecordingDebugHandler handler;
    ASSERT_EQ(GamutMerge::Lut3DInterpolate(request->gamut_info_left, request->gamut_info_right,
                                           &expected->gamut_info_out, weight),
              0);
    EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpGamutInterpolate, *request, *reply), 0);
    EXPECT_TRUE(SameBytes(*reply, *expected));
  }
}

TEST(vorn_algo_wrapper_end_to_end_test,
     with_validation_on_a_malformed_lut_is_refused_and_the_reply_untouched) {
  ScopedDefaultLogLevels levels;
  auto wrapper = HostWrapper();
  ValidationByte on(1);
  {
    LogCapture quiet;
    ASSERT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, on.payload), 0);
  }
  auto request = OffGridRequest();
  auto reply = HostStruct<gamut_merge_output>();
  const auto untouched = HostStruct<gamut_merge_output>();
  LogCapture log;
  // -22 is -EINVAL.
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpGamutMerge, *request, *reply), -22);
  EXPECT_TRUE(SameBytes(*reply, *untouched));
  // The check reports first and its caller second. The left LUT is the one named, and the wrapper
  // adds no line of its own.
  const std::vector<LogLine> expected = {
      Error("GamutMerge::CheckLut3D():129 rValid 1 gValid 0 bValid 1"),
      Error(
          "VornAlgo::ProcessGamutMergeWithValidation():202 check lut3d failed for gamut_info_left"),
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST(vorn_algo_wrapper_end_to_end_test, with_validation_off_the_same_lut_is_merged) {
  // The switch is never touched here, so this also pins that a new wrapper starts with validation
  // off.
  auto wrapper = HostWrapper();
  auto request = OffGridRequest();
  auto reply = HostStruct<gamut_merge_output>();
  auto expected = HostStruct<gamut_merge_output>();
  ASSERT_EQ(GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right,
                                   &expected->gamut_info_out),
            0);
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpGamutMerge, *request, *reply), 0);
  EXPECT_TRUE(SameBytes(*reply, *expected));
}

TEST(vorn_algo_wrapper_end_to_end_test,
     a_wrong_version_word_passes_the_wrapper_and_is_refused_by_the_inner_object) {
  ScopedDefaultLogLevels levels;
  auto wrapper = HostWrapper();
  auto request = PccRequest();
  auto reply = HostStruct<pcc_merge_output>();
  reply->version = 0;  // not preset by the host
  // Copied after the version is cleared; a fresh HostStruct would differ from the reply in that
  // word.
  const auto untouched = std::make_unique<pcc_merge_output>(*reply);
  LogCapture log;
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpPccMerge, *request, *reply), -22);
  EXPECT_TRUE(SameBytes(*reply, *untouched));
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{Error(
          "VornAlgo::VersionCheck():45 Invalid version : exp version 280, actual version 0")}))
      << "the inner object's line only; the wrapper adds none";

  auto gamut = GammaRequest<gamut_interpolate_input>();
  // 235860 is the size of the plain merge request, while this one is 235872 bytes. A version that
  // fits a sibling request is refused too, and this time the fault sits in the request, not the
  // reply.
  gamut->version = 235860;
  auto gamut_reply = HostStruct<gamut_merge_output>();
  const auto gamut_untouched = HostStruct<gamut_merge_output>();
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpGamutInterpolate, *gamut, *gamut_reply), -22);
  EXPECT_TRUE(SameBytes(*gamut_reply, *gamut_untouched));
}

TEST(vorn_algo_wrapper_end_to_end_test, a_refused_payload_leaves_the_reply_untouched) {
  auto wrapper = HostWrapper();
  auto request = PccRequest();
  auto reply = HostStruct<pcc_merge_output>();
  const auto untouched = std::make_unique<pcc_merge_output>(*reply);
  kiv::GenericPayload in, out;
  // Size and buffer are right and only the element count is 2, so the wrapper refuses the payload
  // before the inner object sees it.
  in.Describe(sizeof(pcc_merge_input), request.get(), 2, false);
  Hold(out, reply.get());
  LogCapture log;
  EXPECT_EQ(wrapper->ProcessOps(vorn::kAlgoOpPccMerge, in, &out), -22);
  EXPECT_TRUE(SameBytes(*reply, *untouched));
}

TEST(vorn_algo_wrapper_end_to_end_test, init_deinit_init_makes_two_inner_objects) {
  ScopedDefaultLogLevels levels;
  LogCapture log;
  // Built directly and not by the factory, so the factory's line is missing from the log.
  vorn::VornAlgoWrapper wrapper;
  EXPECT_EQ(wrapper.Init(), 0);
  EXPECT_EQ(wrapper.Init(), 0);
  EXPECT_EQ(wrapper.Deinit(), 0);
  EXPECT_EQ(wrapper.Init(), 0);
  // Three successful Inits give two lines: the second finds the wrapper initialised and makes
  // nothing, the third follows a Deinit that gave the first object up.
  const LogLine created =
      wrapper_test::Info("VornAlgo::GetVornAlgoInterface():21 VornAlgo created");
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{created, created}));
}

TEST(vorn_algo_wrapper_end_to_end_test, a_host_may_deinit_and_init_between_requests) {
  auto wrapper = HostWrapper();
  auto request = PccRequest();
  auto first = HostStruct<pcc_merge_output>();
  auto second = HostStruct<pcc_merge_output>();
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpPccMerge, *request, *first), 0);
  EXPECT_EQ(wrapper->Deinit(), 0);
  {
    LogCapture quiet;
    // Without an inner object the request is refused. The same reply struct is used again below,
    // so the refusal must not have spoilt its head.
    EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpPccMerge, *request, *second), -22);
  }
  EXPECT_EQ(wrapper->Init(), 0);
  EXPECT_EQ(Send(*wrapper, vorn::kAlgoOpPccMerge, *request, *second), 0);
  EXPECT_TRUE(SameBytes(*first, *second));
}

TEST(vorn_algo_wrapper_end_to_end_test,
     the_inner_object_answers_unsupported_codes_it_never_gets_from_the_wrapper) {
  ScopedDefaultLogLevels levels;
  // Wrapper code 2 is a blend; only the wrapper's own codes reach the inner
  // object, so a host's wrong code stops at the wrapper with -95.
  auto wrapper = HostWrapper();
  vorn_test::ScopedRecordingDebugHandler handler;
  LogCapture log;
  // Neither payload is described. An answer of -95 (-EOPNOTSUPP) and not a payload error shows
  // that the code is judged before the payloads are opened. Code 5 matters because the inner
  // object knows it as the validated merge, and it must not slip through.
  kiv::GenericPayload in, out;
  EXPECT_EQ(wrapper->ProcessOps(static_cast<vorn::VornAlgoOps>(5), in, &out), -95);
  // The payload class reports a missing buffer through this handler, so no calls means no payload
  // was asked for its buffer.
  EXPECT_TRUE(handler.calls().empty());
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{wrapper_test::Warning(
                             "VornAlgoWrapper::ProcessOps():116 Unsupported ProcessOps op 5")}));
}

}  // namespace
