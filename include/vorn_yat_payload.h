#ifndef VORN_YAT_PAYLOAD_H_
#define VORN_YAT_PAYLOAD_H_

#include <cstddef>
#include <cstdint>

namespace vorn {

constexpr std::uint32_t kYatPayloadVersion = 24;

// The descriptor of one data struct on VornAlgo's road. It never owns the
// data: payload is the struct's address widened to 64 bits. prop carries a
// signed 32-bit property id in its low half; its high half is never read.
struct alignas(8) VornYatPayload {
  std::uint32_t version;  // 24, tested on the property path only
  std::uint32_t len;      // byte size of the struct at payload
  alignas(8) std::uint64_t prop;
  alignas(8) std::uint64_t payload;
};

static_assert(sizeof(VornYatPayload) == 24, "VornYatPayload is 24 bytes");
static_assert(alignof(VornYatPayload) == 8, "VornYatPayload is 8-byte aligned");
static_assert(offsetof(VornYatPayload, len) == 4, "len at byte 4");
static_assert(offsetof(VornYatPayload, prop) == 8, "prop at byte 8");
static_assert(offsetof(VornYatPayload, payload) == 16, "payload at byte 16");

// The property id: the low 32 bits of prop (bytes 8 to 11 on the
// little-endian target), as a signed value.
inline std::int32_t PropertyId(const VornYatPayload& p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p.prop));
}

// The data struct's address. On a 32-bit target only the low half of payload
// is an address; the high half is ignored.
inline void* PayloadAddress(const VornYatPayload& p) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(p.payload));
}

}  // namespace vorn

#endif  // VORN_YAT_PAYLOAD_H_
