// The four operation handlers of the inner object. Each runs the same steps
// in the same order: both descriptors' lengths, then (interpolation only) the
// whole 64-bit addresses, then the version word of the request struct and of
// the reply struct, then (validated merge only) both LUTs, and only then the
// algorithm, which reads the request and writes the reply in place.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "algo/vorn_algo_log.h"
#include "algo/vorn_algo_version_check.h"
#include "common/write_log.h"
#include "gamut_merge.h"
#include "pcc_assimilate.h"
#include "vorn_algo.h"
#include "vorn_data_structs.h"
#include "vorn_status.h"
#include "vorn_yat_payload.h"

namespace vorn {
namespace {

using inner_algo::g_log_level;
using inner_algo::kLogClass;
using inner_algo::kVerboseLogLevel;
using inner_algo::VersionCheck;

constexpr int kLinePccLengths = 126;
constexpr int kLinePccResult = 144;
constexpr int kLineGamutMergeLengths = 156;
constexpr int kLineValidatedMergeLengths = 185;
constexpr int kLineLeftLutRefused = 202;
constexpr int kLineRightLutRefused = 206;
constexpr int kLineInterpolateLengths = 223;
constexpr int kLineInterpolateNull = 228;

template <typename Request, typename Reply>
bool LengthsAre(const VornYatPayload& in, const VornYatPayload& out) {
  return in.len == sizeof(Request) && out.len == sizeof(Reply);
}

// The length test of the three gamut handlers, whose message spells "input"
// (the PCC handler's spells "Input"): one line with both pairs.
template <typename Request, typename Reply>
bool GamutLengthsAre(const char* function, int line, const VornYatPayload& in,
                     const VornYatPayload& out) {
  if (LengthsAre<Request, Reply>(in, out)) return true;
  WriteLog(kLogError, "%s::%s():%d len of input params exp %zd act %d output exp %zd act %d",
           kLogClass, function, line, static_cast<ssize_t>(sizeof(Request)),
           static_cast<int>(in.len), static_cast<ssize_t>(sizeof(Reply)),
           static_cast<int>(out.len));
  return false;
}

// The structs both descriptors address, once the version word of the
// request and then that of the reply have been checked against their sizes.
// False (after VersionCheck's message) at the first that fails; the reply is
// not looked at when the request fails.
template <typename Request, typename Reply>
bool CheckedStructs(const VornYatPayload& in, const VornYatPayload& out, Request*& request,
                    Reply*& reply) {
  void* request_address = PayloadAddress(in);
  if (!VersionCheck(request_address, sizeof(Request))) return false;
  void* reply_address = PayloadAddress(out);
  if (!VersionCheck(reply_address, sizeof(Reply))) return false;
  request = static_cast<Request*>(request_address);
  reply = static_cast<Reply*>(reply_address);
  return true;
}

}  // namespace

int VornAlgo::ProcessPccMerge(const VornYatPayload& in, VornYatPayload* out) {
  if (!LengthsAre<pcc_merge_input, pcc_merge_output>(in, *out)) {
    WriteLog(kLogError, "%s::%s():%d len of Input params exp %zd act %d output exp %zd act %d",
             kLogClass, "ProcessPccMerge", kLinePccLengths,
             static_cast<ssize_t>(sizeof(pcc_merge_input)), static_cast<int>(in.len),
             static_cast<ssize_t>(sizeof(pcc_merge_output)), static_cast<int>(out->len));
    return kStatusInvalid;
  }
  pcc_merge_input* request = nullptr;
  pcc_merge_output* reply = nullptr;
  if (!CheckedStructs(in, *out, request, reply)) return kStatusInvalid;

  const int status =
      PCCAssimilate::AssimilatePair(request->pcc_left, request->pcc_right, reply->pcc_out);
  if (g_log_level >= kVerboseLogLevel) {
    WriteLog(kLogInfo, "%s::%s():%d PCC Merge result: %d", kLogClass, "ProcessPccMerge",
             kLinePccResult, status);
  }
  return status;
}

int VornAlgo::ProcessGamutMerge(const VornYatPayload& in, VornYatPayload* out) {
  if (!GamutLengthsAre<gamut_merge_input, gamut_merge_output>("ProcessGamutMerge",
                                                              kLineGamutMergeLengths, in, *out)) {
    return kStatusInvalid;
  }
  gamut_merge_input* request = nullptr;
  gamut_merge_output* reply = nullptr;
  if (!CheckedStructs(in, *out, request, reply)) return kStatusInvalid;

  return GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right,
                                &reply->gamut_info_out);
}

int VornAlgo::ProcessGamutInterpolate(const VornYatPayload& in, VornYatPayload* out) {
  if (!GamutLengthsAre<gamut_interpolate_input, gamut_merge_output>(
          "ProcessGamutInterpolate", kLineInterpolateLengths, in, *out)) {
    return kStatusInvalid;
  }
  // The whole 64-bit fields: on a 32-bit target an address with a zero low
  // half passes here and is refused by VersionCheck instead.
  if (in.payload == 0 || out->payload == 0) {
    WriteLog(kLogError, "%s::%s():%d input payload and/or output payload is null", kLogClass,
             "ProcessGamutInterpolate", kLineInterpolateNull);
    return kStatusInvalid;
  }
  gamut_interpolate_input* request = nullptr;
  gamut_merge_output* reply = nullptr;
  if (!CheckedStructs(in, *out, request, reply)) return kStatusInvalid;

  // The weight goes on as the host wrote it: outside [0, 1] it extrapolates.
  return GamutMerge::Lut3DInterpolate(request->gamut_info_left, request->gamut_info_right,
                                      &reply->gamut_info_out, request->weight);
}

int VornAlgo::ProcessGamutMergeWithValidation(const VornYatPayload& in, VornYatPayload* out) {
  if (!GamutLengthsAre<gamut_merge_input, gamut_merge_output>(
          "ProcessGamutMergeWithValidation", kLineValidatedMergeLengths, in, *out)) {
    return kStatusInvalid;
  }
  gamut_merge_input* request = nullptr;
  gamut_merge_output* reply = nullptr;
  if (!CheckedStructs(in, *out, request, reply)) return kStatusInvalid;

  // CheckLut3D writes its own line for the defect; the right LUT is not
  // looked at once the left one is refused.
  if (!GamutMerge::CheckLut3D(request->gamut_info_left)) {
    WriteLog(kLogError, "%s::%s():%d check lut3d failed for gamut_info_left", kLogClass,
             "ProcessGamutMergeWithValidation", kLineLeftLutRefused);
    return kStatusInvalid;
  }
  if (!GamutMerge::CheckLut3D(request->gamut_info_right)) {
    WriteLog(kLogError, "%s::%s():%d check lut3d failed for gamut_info_right", kLogClass,
             "ProcessGamutMergeWithValidation", kLineRightLutRefused);
    return kStatusInvalid;
  }
  return GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right,
                                &reply->gamut_info_out);
}

}  // namespace vorn
