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
#include "gamut_merge.h"
#include "common/write_log.h"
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

// The struct a descriptor addresses, once its version word has been checked
// against the struct's size; null (after VersionCheck's message) otherwise.
template <typename Struct>
Struct* CheckedStruct(const VornYatPayload& descriptor) {
  void* address = PayloadAddress(descriptor);
  return VersionCheck(address, sizeof(Struct)) ? static_cast<Struct*>(address) : nullptr;
}

}  // namespace

int VornAlgo::ProcessPccMerge(const VornYatPayload& in, VornYatPayload* out) {
  if (!LengthsAre<pcc_merge_input, pcc_merge_output>(in, *out)) {
    WriteLog(kLogError, "%s::%s():%d len of Input params exp %zd act %d output exp %zd act %d",
             kLogClass, "ProcessPccMerge", kLinePccLengths, static_cast<ssize_t>(sizeof(pcc_merge_input)),
             static_cast<int>(in.len), static_cast<ssize_t>(sizeof(pcc_merge_output)),
             static_cast<int>(out->len));
    return kStatusInvalid;
  }
  pcc_merge_input* request = CheckedStruct<pcc_merge_input>(in);
  if (request == nullptr) return kStatusInvalid;
  pcc_merge_output* reply = CheckedStruct<pcc_merge_output>(*out);
  if (reply == nullptr) return kStatusInvalid;

  const int status = PCCAssimilate::AssimilatePair(request->pcc_left, request->pcc_right, reply->pcc_out);
  if (g_log_level >= kVerboseLogLevel) {
    WriteLog(kLogInfo, "%s::%s():%d PCC Merge result: %d", kLogClass, "ProcessPccMerge", kLinePccResult,
             status);
  }
  return status;
}

int VornAlgo::ProcessGamutMerge(const VornYatPayload& in, VornYatPayload* out) {
  if (!LengthsAre<gamut_merge_input, gamut_merge_output>(in, *out)) {
    WriteLog(kLogError, "%s::%s():%d len of input params exp %zd act %d output exp %zd act %d",
             kLogClass, "ProcessGamutMerge", kLineGamutMergeLengths,
             static_cast<ssize_t>(sizeof(gamut_merge_input)), static_cast<int>(in.len),
             static_cast<ssize_t>(sizeof(gamut_merge_output)), static_cast<int>(out->len));
    return kStatusInvalid;
  }
  gamut_merge_input* request = CheckedStruct<gamut_merge_input>(in);
  if (request == nullptr) return kStatusInvalid;
  gamut_merge_output* reply = CheckedStruct<gamut_merge_output>(*out);
  if (reply == nullptr) return kStatusInvalid;

  return GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right, &reply->gamut_info_out);
}

int VornAlgo::ProcessGamutInterpolate(const VornYatPayload& in, VornYatPayload* out) {
  if (!LengthsAre<gamut_interpolate_input, gamut_merge_output>(in, *out)) {
    WriteLog(kLogError, "%s::%s():%d len of input params exp %zd act %d output exp %zd act %d",
             kLogClass, "ProcessGamutInterpolate", kLineInterpolateLengths,
             static_cast<ssize_t>(sizeof(gamut_interpolate_input)), static_cast<int>(in.len),
             static_cast<ssize_t>(sizeof(gamut_merge_output)), static_cast<int>(out->len));
    return kStatusInvalid;
  }
  // The whole 64-bit fields: on a 32-bit target an address with a zero low
  // half passes here and is refused by VersionCheck instead.
  if (in.payload == 0 || out->payload == 0) {
    WriteLog(kLogError, "%s::%s():%d input payload and/or output payload is null", kLogClass,
             "ProcessGamutInterpolate", kLineInterpolateNull);
    return kStatusInvalid;
  }
  gamut_interpolate_input* request = CheckedStruct<gamut_interpolate_input>(in);
  if (request == nullptr) return kStatusInvalid;
  gamut_merge_output* reply = CheckedStruct<gamut_merge_output>(*out);
  if (reply == nullptr) return kStatusInvalid;

  // The weight goes on as the host wrote it: outside [0, 1] it extrapolates.
  return GamutMerge::Lut3DInterpolate(request->gamut_info_left, request->gamut_info_right,
                                      &reply->gamut_info_out, request->weight);
}

int VornAlgo::ProcessGamutMergeWithValidation(const VornYatPayload& in, VornYatPayload* out) {
  if (!LengthsAre<gamut_merge_input, gamut_merge_output>(in, *out)) {
    WriteLog(kLogError, "%s::%s():%d len of input params exp %zd act %d output exp %zd act %d",
             kLogClass, "ProcessGamutMergeWithValidation", kLineValidatedMergeLengths,
             static_cast<ssize_t>(sizeof(gamut_merge_input)), static_cast<int>(in.len),
             static_cast<ssize_t>(sizeof(gamut_merge_output)), static_cast<int>(out->len));
    return kStatusInvalid;
  }
  gamut_merge_input* request = CheckedStruct<gamut_merge_input>(in);
  if (request == nullptr) return kStatusInvalid;
  gamut_merge_output* reply = CheckedStruct<gamut_merge_output>(*out);
  if (reply == nullptr) return kStatusInvalid;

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
  return GamutMerge::Lut3DMerge(request->gamut_info_left, request->gamut_info_right, &reply->gamut_info_out);
}

}  // namespace vorn
