// VornAlgoWrapper::ProcessOps with the operation code, both payloads' element
// size, count and buffer, their contents and the validation switch taken from
// the input. Buffers are exactly as large as size × count says.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_platform.h"
#include "fuzz/request_fixture.h"
#include "kiv/generic_payload.h"
#include "vorn_algo_intf.h"
#include "vorn_status.h"

namespace {

using vorn_fuzz::Buffer;
using vorn_fuzz::FuzzInput;
using vorn_fuzz::Require;

// The payload holds a pointer into bytes, so the two are kept together and must live as long as
// the wrapper may use them. bytes is declared first and is therefore allocated before the
// constructor body describes it.
struct HostPayload {
  Buffer bytes;
  kiv::GenericPayload payload;

  // Reads the element size, then the shape, then the contents.
  static std::unique_ptr<HostPayload> Read(FuzzInput& in) {
    // The size and the shape are read in statements of their own because the evaluation order of
    // function arguments is unspecified; reading them inside the make_unique call could swap their
    // bytes between compilers.
    const std::uint32_t element_size = vorn_fuzz::ChooseSize(in);
    const std::uint8_t shape = in.Read<std::uint8_t>();
    return std::make_unique<HostPayload>(in, element_size, shape);
  }

  // The remainder by 3 is the element count, bits 3 and 4 together make the buffer pointer null,
  // and bit 5 goes to Describe as its last argument. Shape 0x1A is 26, so it describes two
  // elements with a null buffer.
  HostPayload(FuzzInput& in, std::uint32_t element_size, std::uint8_t shape)
      : bytes(static_cast<size_t>(element_size) * (shape % 3)) {
    const int count = shape % 3;  // 0, 1 or 2 elements
    // Each element is filled as a struct of its own, so the second also starts with its own
    // version word.
    for (int i = 0; i < count; ++i)
      vorn_fuzz::FillStruct(in, bytes.data() + i * element_size, element_size);
    const bool null_buffer = (shape & 0x18) == 0x18;
    payload.Describe(element_size, null_buffer ? nullptr : bytes.data(), count, shape & 0x20);
  }
};

bool IsStatusOfTheWrapper(int status) {
  return status == vorn::kStatusOk || status == vorn::kStatusInvalid ||
         status == vorn::kStatusNoData || status == vorn::kStatusUnsupported;
}

// A mode divisible by 3, which includes an input that has run out, leaves the wrapper's setting
// alone. A remainder of 1 uses parameter code 0, and 2 takes any signed byte as the code.
void SetValidation(FuzzInput& in, vorn::VornAlgoIntf& wrapper) {
  const std::uint8_t mode = in.Read<std::uint8_t>();
  if (mode % 3 == 0) return;
  const auto param = static_cast<vorn::VornAlgoParams>(mode % 3 == 1 ? 0 : in.Read<std::int8_t>());
  std::uint8_t value = in.Read<std::uint8_t>();
  kiv::GenericPayload payload;
  const std::uint8_t shape = in.Read<std::uint8_t>();
  // Shape 0 describes one element of one byte at value. Shape 0xE3 is 227, which gives element
  // size 3, a null buffer and a count of 2.
  payload.Describe(shape & 0x40 ? shape % 4 : 1, shape & 0x80 ? nullptr : &value,
                   shape & 0x20 ? shape % 3 : 1, false);
  Require(IsStatusOfTheWrapper(wrapper.SetParameter(param, payload)),
          "SetParameter answers a known status");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool installed = (vorn_fuzz::InstallQuietPlatform(), true);
  (void)installed;
  FuzzInput in(data, size);
  const auto op = static_cast<vorn::VornAlgoOps>(in.Read<std::int8_t>());
  const std::uint8_t flags = in.Read<std::uint8_t>();
  const bool initialised = !(flags & 1);
  const bool null_out = (flags & 6) == 6;

  std::unique_ptr<vorn::VornAlgoIntf> wrapper(GetVornAlgoIntf());
  if (initialised) Require(wrapper->Init() == vorn::kStatusOk, "Init succeeds");
  // This runs before the payloads are read, so its bytes come first in the input. It also runs on
  // a wrapper that was never initialised, where SetParameter must still answer a known status.
  SetValidation(in, *wrapper);
  const auto request_payload = HostPayload::Read(in);
  const auto reply_payload = HostPayload::Read(in);
  HostPayload& request = *request_payload;
  HostPayload& reply = *reply_payload;
  const Buffer request_before = request.bytes.Copy();
  const Buffer reply_before = reply.bytes.Copy();

  const int status = wrapper->ProcessOps(op, request.payload, null_out ? nullptr : &reply.payload);

  Require(IsStatusOfTheWrapper(status), "ProcessOps answers a known status");
  // These refusals take precedence over the operation code: an unknown code with a null out must
  // give -22, not -95, which is why the next check leaves both cases out.
  if (!initialised || null_out) Require(status == vorn::kStatusInvalid, "refused before dispatch");
  const bool supported = op >= vorn::kAlgoOpPccMerge && op <= vorn::kAlgoOpGamutInterpolate;
  if (initialised && !null_out && !supported)
    Require(status == vorn::kStatusUnsupported, "unknown code is -95");
  Require(request.bytes == request_before, "the request is only read");
  // Only the first element's version is compared here, and an empty reply gives 0 on both sides.
  Require(vorn_fuzz::VersionWord(reply.bytes) == vorn_fuzz::VersionWord(reply_before),
          "the reply's version is kept");
  if (status != vorn::kStatusOk) {
    // A partial merge is accepted only if the reply is exactly one gamut output struct. A refused
    // merge with two such elements must leave all their bytes as they were.
    Require(vorn_fuzz::UntouchedOrPartialMerge(reply_before, reply.bytes, request.bytes,
                                               op == vorn::kAlgoOpGamutMerge),
            "a refused request leaves the reply untouched");
  }
  // The uninitialised case is answered first, with -22. Once initialised, the wrapper answers -95
  // even for the validation code that SetParameter is tried with.
  Require(wrapper->GetParameter(vorn::kParamGamutValidation, nullptr) ==
              (initialised ? vorn::kStatusUnsupported : vorn::kStatusInvalid),
          "GetParameter supports no code");
  return 0;
}
