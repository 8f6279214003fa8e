#ifndef VORN_FUZZ_REQUEST_FIXTURE_H_
#define VORN_FUZZ_REQUEST_FIXTURE_H_

#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/lut_fixture.h"
#include "vorn_data_structs.h"

namespace vorn_fuzz {

// The element sizes a host may send, and a few near misses.
inline std::uint32_t ChooseSize(FuzzInput& in) {
  static const std::uint32_t kSizes[] = {
      sizeof(vorn::pcc_merge_input),        sizeof(vorn::pcc_merge_output),
      sizeof(vorn::gamut_merge_input),      sizeof(vorn::gamut_interpolate_input),
      sizeof(vorn::gamut_merge_output),     sizeof(vorn::pcc_merge_input) - 1,
      sizeof(vorn::gamut_merge_output) + 1, 1};
  const std::uint8_t choice = in.Read<std::uint8_t>();
  if (choice < 0xF0) return kSizes[choice % (sizeof(kSizes) / sizeof(kSizes[0]))];
  return in.Read<std::uint16_t>();  // anything small
}

// One data struct's bytes: a known struct is filled field by field (its
// version right unless the input says otherwise), anything else raw.
inline void FillStruct(FuzzInput& in, std::uint8_t* bytes, size_t size) {
  const std::uint8_t flags = in.Read<std::uint8_t>();
  std::memset(bytes, flags, size);
  if (size == sizeof(vorn::gamut_merge_input) || size == sizeof(vorn::gamut_interpolate_input)) {
    auto* request = reinterpret_cast<vorn::gamut_merge_input*>(bytes);
    FillLut(in, request->gamut_info_left);
    FillLut(in, request->gamut_info_right);
    if (size == sizeof(vorn::gamut_interpolate_input)) {
      reinterpret_cast<vorn::gamut_interpolate_input*>(bytes)->weight = in.Read<double>();
    }
  } else if (size == sizeof(vorn::pcc_merge_input)) {
    auto* request = reinterpret_cast<vorn::pcc_merge_input*>(bytes);
    for (auto& channel : request->pcc_left.coeff)
      for (double& c : channel) c = in.Read<double>();
    for (auto& channel : request->pcc_right.coeff)
      for (double& c : channel) c = in.Read<double>();
  } else if (size == sizeof(vorn::gamut_merge_output)) {
    FillLut(in, reinterpret_cast<vorn::gamut_merge_output*>(bytes)->gamut_info_out);
  } else if (size != sizeof(vorn::pcc_merge_output)) {
    for (size_t i = 0; i < size; ++i) bytes[i] = in.Read<std::uint8_t>();
  }
  if (size >= sizeof(std::uint32_t)) {
    const std::uint32_t version =
        (flags & 1) ? in.Read<std::uint32_t>() : static_cast<std::uint32_t>(size);
    std::memcpy(bytes, &version, sizeof(version));
  }
}

// A buffer of exactly `size` bytes (none for 0), so that the sanitizers see
// any access beyond what the host said it sent.
class Buffer {
 public:
  explicit Buffer(size_t size) : bytes_(new std::uint8_t[size]), size_(size) {}
  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  Buffer Copy() const {
    Buffer copy(size_);
    if (size_) std::memcpy(copy.data(), data(), size_);
    return copy;
  }
  bool operator==(const Buffer& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data(), other.data(), size_) == 0);
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  size_t size_;
};

// Where a request's right LUT keeps its count, or none for other structs.
inline bool RightCount(const Buffer& request, std::uint32_t& count) {
  if (request.size() != sizeof(vorn::gamut_merge_input) &&
      request.size() != sizeof(vorn::gamut_interpolate_input)) {
    return false;
  }
  count = reinterpret_cast<const vorn::gamut_merge_input*>(request.data())
              ->gamut_info_right.num_entries;
  return true;
}

// A reply the library refused to touch, or one a gamut merge stopped
// part-way through (its count written, nothing from there on).
inline bool UntouchedOrPartialMerge(const Buffer& before, const Buffer& after,
                                    const Buffer& request, bool merge) {
  if (before == after) return true;
  std::uint32_t right_count = 0;
  if (!merge || after.size() != sizeof(vorn::gamut_merge_output) ||
      !RightCount(request, right_count))
    return false;
  const auto& b = reinterpret_cast<const vorn::gamut_merge_output*>(before.data())->gamut_info_out;
  const auto& a = reinterpret_cast<const vorn::gamut_merge_output*>(after.data())->gamut_info_out;
  return IsPartialMerge(b, a, right_count);
}

inline std::uint32_t VersionWord(const Buffer& buffer) {
  std::uint32_t version = 0;
  if (buffer.size() >= sizeof(version)) std::memcpy(&version, buffer.data(), sizeof(version));
  return version;
}

}  // namespace vorn_fuzz

#endif  // VORN_FUZZ_REQUEST_FIXTURE_H_
