// The wrapper's table handlers: each takes the host's GenericPayloads apart
// and, for an operation, hands the inner object two descriptors of the host's
// own buffers. Nothing is copied; the inner object and the algorithm read the
// request and write the reply in place.
#include <cstddef>
#include <cstdint>

#include "algo/vorn_algo_wrapper_log.h"
#include "common/write_log.h"
#include "vorn_algo_wrapper.h"
#include "vorn_data_structs.h"
#include "vorn_status.h"
#include "vorn_yat_payload.h"

namespace vorn {
namespace {

using wrapper_log::g_log_level;
using wrapper_log::kLogClass;

// Every payload carries exactly one element.
constexpr std::uint32_t kElementsPerPayload = 1;

// What tells the three operation handlers apart in their messages.
struct OperationMessages {
  const char* function;
  int input_status_line;
  int input_count_line;
  int output_status_line;
  int output_count_line;
  bool count_texts_end_in_line_feed;  // the gamut texts do, the PCC ones do not
};

constexpr OperationMessages kPccMergeMessages = {"ProcessPccMerge", 147, 150, 156, 159, false};
constexpr OperationMessages kGamutMergeMessages = {"ProcessGamutMerge", 182, 185, 191, 194, true};
constexpr OperationMessages kGamutInterpolateMessages = {
    "ProcessGamutInterpolate", 221, 224, 230, 233, true};

void LogInputCount(const OperationMessages& m, std::uint32_t count, const void* buffer) {
  if (m.count_texts_end_in_line_feed) {
    WriteLog(kLogError, "%s::%s():%d Invalid payload, array sz %d, exp sz %zu, input %pK\n",
             kLogClass, m.function, m.input_count_line, static_cast<int>(count),
             static_cast<size_t>(kElementsPerPayload), buffer);
  } else {
    WriteLog(kLogError, "%s::%s():%d Invalid payload, array sz %d, exp sz %zu, input %pK",
             kLogClass, m.function, m.input_count_line, static_cast<int>(count),
             static_cast<size_t>(kElementsPerPayload), buffer);
  }
}

void LogOutputCount(const OperationMessages& m, std::uint32_t count, const void* buffer) {
  if (m.count_texts_end_in_line_feed) {
    WriteLog(kLogError, "%s::%s():%d Invalid payload, array sz %d, exp sz %zu, output %pK\n",
             kLogClass, m.function, m.output_count_line, static_cast<int>(count),
             static_cast<size_t>(kElementsPerPayload), buffer);
  } else {
    WriteLog(kLogError, "%s::%s():%d Invalid payload, array sz %d, exp sz %zu, output %pK",
             kLogClass, m.function, m.output_count_line, static_cast<int>(count),
             static_cast<size_t>(kElementsPerPayload), buffer);
  }
}

// A descriptor of one host buffer for the inner object. The address is
// widened to 64 bits, so its upper half is 0 on a 32-bit target.
VornYatPayload DescriptorOf(const void* buffer, std::uint32_t len) {
  VornYatPayload descriptor{};
  descriptor.version = kYatPayloadVersion;
  descriptor.len = len;
  descriptor.prop = 0;
  descriptor.payload = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffer));
  return descriptor;
}

// The family's steps: the request payload, then the reply payload, each by
// element size, buffer and count; then the inner call, whose status is
// handed back unchanged. No test looks inside a data struct.
template <typename Request, typename Reply>
int Forward(const OperationMessages& m, VornYatOps inner_op, VornAlgoInterface* inner,
            const kiv::GenericPayload& in, const kiv::GenericPayload* out) {
  Request* request = nullptr;
  std::uint32_t request_count = 0;
  int status = in.GetPayload(request, request_count);
  if (status != kStatusOk) {
    WriteLog(kLogError, "%s::%s():%d Failed to get input payload, ret %d", kLogClass, m.function,
             m.input_status_line, status);
    return status;
  }
  if (request_count != kElementsPerPayload) {
    LogInputCount(m, request_count, request);
    return kStatusInvalid;
  }
  Reply* reply = nullptr;
  std::uint32_t reply_count = 0;
  status = out->GetPayload(reply, reply_count);
  if (status != kStatusOk) {
    WriteLog(kLogError, "%s::%s():%d Failed to get output payload, ret %d", kLogClass, m.function,
             m.output_status_line, status);
    return status;
  }
  if (reply_count != kElementsPerPayload) {
    LogOutputCount(m, reply_count, reply);
    return kStatusInvalid;
  }
  const VornYatPayload request_descriptor = DescriptorOf(request, sizeof(Request));
  VornYatPayload reply_descriptor = DescriptorOf(reply, sizeof(Reply));
  return inner->ProcessOps(inner_op, request_descriptor, &reply_descriptor);
}

}  // namespace

int VornAlgoWrapper::SetGamutValidation(const kiv::GenericPayload& in) {
  if (g_log_level != 0) {
    WriteLog(kLogInfo, "%s::%s():%d inside SetGamutValidation", kLogClass, "SetGamutValidation",
             124);
  }
  bool* value = nullptr;
  std::uint32_t count = 0;
  int status = in.GetPayload(value, count);
  if (status == kStatusOk && count != kElementsPerPayload) status = kStatusInvalid;
  if (status != kStatusOk) {
    WriteLog(kLogError, "%s::%s():%d Failed to get input payload, ret %d", kLogClass,
             "SetGamutValidation", 131, status);
    return status;
  }
  // The host's byte may be any value; read as a bool only 0 and 1 are
  // defined, so it is read as a byte and any non-zero value turns it on.
  gamut_validation_ = *reinterpret_cast<const unsigned char*>(value) != 0;
  return kStatusOk;
}

int VornAlgoWrapper::ProcessPccMerge(const kiv::GenericPayload& in, kiv::GenericPayload* out) {
  return Forward<pcc_merge_input, pcc_merge_output>(kPccMergeMessages, kOpPccMerge, impl_, in, out);
}

int VornAlgoWrapper::ProcessGamutMerge(const kiv::GenericPayload& in, kiv::GenericPayload* out) {
  const VornYatOps inner_op = gamut_validation_ ? kOpGamutMergeWithValidation : kOpGamutMerge;
  return Forward<gamut_merge_input, gamut_merge_output>(kGamutMergeMessages, inner_op, impl_, in,
                                                        out);
}

int VornAlgoWrapper::ProcessGamutInterpolate(const kiv::GenericPayload& in,
                                             kiv::GenericPayload* out) {
  return Forward<gamut_interpolate_input, gamut_merge_output>(kGamutInterpolateMessages,
                                                              kOpGamutInterpolate, impl_, in, out);
}

}  // namespace vorn
