#ifndef VORN_CODES_H_
#define VORN_CODES_H_

#include <cstdint>

namespace vorn {

// Operation codes of VornAlgo::ProcessOps. Every other value, 0 and 1
// included, is unsupported there (-22). The fixed underlying type lets a host
// pass any 32-bit value.
enum VornYatOps : std::int32_t {
  kOpPccMerge = 2,
  kOpGamutMerge = 3,
  kOpGamutInterpolate = 4,
  kOpGamutMergeWithValidation = 5,
};

// Operation codes of VornAlgoWrapper::ProcessOps. The numbering differs from
// VornYatOps: 2 is a gamut interpolation here and a PCC merge there.
enum VornAlgoOps : std::int32_t {
  kAlgoOpPccMerge = 0,
  kAlgoOpGamutMerge = 1,
  kAlgoOpGamutInterpolate = 2,
};

// Parameter codes of VornAlgoWrapper::SetParameter and GetParameter.
enum VornAlgoParams : std::int32_t {
  kParamGamutValidation = 0,  // one byte: 0 off, anything else on
};

}  // namespace vorn

#endif  // VORN_CODES_H_
