// VornAlgo::ProcessOps with descriptors whose lengths and contents come from
// the input; a descriptor's payload always addresses at least len bytes.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_platform.h"
#include "fuzz/request_fixture.h"
#include "vorn_algo_interface.h"
#include "vorn_status.h"

namespace {

using vorn_fuzz::Buffer;
using vorn_fuzz::FuzzInput;
using vorn_fuzz::Require;

// len is always the buffer's real size; only the version, the property word and the null payload
// vary. Once the input has run out, the zero bytes give the right version, prop 0 and a null
// payload.
vorn::VornYatPayload Describe(FuzzInput& in, Buffer& buffer) {
  vorn::VornYatPayload descriptor{};
  descriptor.version =
      in.Read<std::uint8_t>() & 1 ? in.Read<std::uint32_t>() : vorn::kYatPayloadVersion;
  descriptor.len = static_cast<std::uint32_t>(buffer.size());
  descriptor.prop = in.Read<std::uint8_t>() & 1 ? in.Read<std::uint64_t>() : 0;
  const bool null_payload = (in.Read<std::uint8_t>() & 7) == 0;
  descriptor.payload = null_payload ? 0 : reinterpret_cast<std::uintptr_t>(buffer.data());
  return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool installed = (vorn_fuzz::InstallQuietPlatform(), true);
  (void)installed;
  FuzzInput in(data, size);
  // Reading a signed byte lets negative codes through as well as codes above the supported range.
  const auto op = static_cast<vorn::VornYatOps>(in.Read<std::int8_t>());
  const std::uint8_t flags = in.Read<std::uint8_t>();
  const bool initialised = !(flags & 1);
  // Both bits must be set, so a quarter of the flag values pass a null out.
  const bool null_out = (flags & 6) == 6;

  Buffer request(vorn_fuzz::ChooseSize(in));
  Buffer reply(vorn_fuzz::ChooseSize(in));
  vorn_fuzz::FillStruct(in, request.data(), request.size());
  vorn_fuzz::FillStruct(in, reply.data(), reply.size());
  const vorn::VornYatPayload in_descriptor = Describe(in, request);
  vorn::VornYatPayload out_descriptor = Describe(in, reply);
  // The copies are taken after filling and before the call, so any difference found later was made
  // by ProcessOps.
  const Buffer request_before = request.Copy();
  const Buffer reply_before = reply.Copy();

  std::unique_ptr<vorn::VornAlgoInterface> algo(GetVornAlgoInterface(2, 0));
  Require(algo != nullptr, "version 2.0 gives an object");
  if (initialised) algo->Init("");
  const int status = algo->ProcessOps(op, in_descriptor, null_out ? nullptr : &out_descriptor);

  const bool supported = op >= vorn::kOpPccMerge && op <= vorn::kOpGamutMergeWithValidation;
  Require(status == vorn::kStatusOk || status == vorn::kStatusInvalid,
          "the inner object answers 0 or -22");
  // Only these refusals are certain. A supported code on an initialised object may still be
  // refused for its descriptors or contents, so nothing is required of the status there.
  if (!initialised || null_out || !supported)
    Require(status == vorn::kStatusInvalid, "refused before dispatch");
  Require(request == request_before, "the request is only read");
  // A reply shorter than four bytes has no version, and VersionWord gives 0 for both sides.
  Require(vorn_fuzz::VersionWord(reply) == vorn_fuzz::VersionWord(reply_before),
          "the reply's version is kept");
  if (status != vorn::kStatusOk) {
    // Only the two merge codes may leave a partly written reply. After any other refused code the
    // reply must match its copy byte for byte.
    const bool merge = op == vorn::kOpGamutMerge || op == vorn::kOpGamutMergeWithValidation;
    Require(vorn_fuzz::UntouchedOrPartialMerge(reply_before, reply, request, merge),
            "a refused request leaves the reply untouched");
  }
  return 0;
}
