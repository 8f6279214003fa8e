#ifndef VORN_PLATFORM_KIV_GENERIC_PAYLOAD_H_
#define VORN_PLATFORM_KIV_GENERIC_PAYLOAD_H_

#include <cerrno>
#include <cstdint>

#include "display/debug_handler.h"

// Host stand-in for the host's typed payload container: an array of elements
// of one size. libvorn-algo relies on the element size, the buffer, the
// element count and the copied flag, and runs GetPayload inline.
namespace kiv {

class GenericPayload {
 public:
  GenericPayload() = default;
  ~GenericPayload();
  GenericPayload(const GenericPayload&) = delete;
  GenericPayload& operator=(const GenericPayload&) = delete;

  // Makes a zero-filled array of `count` elements of T that the payload owns,
  // and hands back its address. Returns 0, or -EINVAL for a count below 1.
  template <typename T>
  int CreatePayload(T*& payload, std::uint32_t count) {
    std::uint8_t* buffer = Allocate(sizeof(T), count);
    if (!buffer) return -EINVAL;
    payload = reinterpret_cast<T*>(buffer);
    return 0;
  }

  // Makes this payload an owned copy of `source`'s elements.
  int CopyPayload(const GenericPayload& source);

  // Describes a buffer the payload does not own, as a host may hand one over;
  // tests use it to send any element size, count, buffer and flag.
  void Describe(std::uint32_t type_size, void* buffer, std::int32_t array_size, bool is_copied);

  // The typed accessor. A wrong element size is -EINVAL with no report; a
  // missing buffer is reported to the debug handler and is -ENOMEM. The count
  // is handed back untested and the buffer is not read.
  template <typename T>
  int GetPayload(T*& payload, std::uint32_t& array_size) const {
    if (type_size_ != sizeof(T)) return -EINVAL;
    if (!payload_) {
      ReportMissingBuffer();
      return -ENOMEM;
    }
    payload = reinterpret_cast<T*>(payload_);
    array_size = static_cast<std::uint32_t>(array_size_);
    return 0;
  }

  std::uint32_t type_size() const { return type_size_; }
  void* buffer() const { return payload_; }
  std::int32_t array_size() const { return array_size_; }
  bool is_copied() const { return is_copied_; }

 private:
  std::uint8_t* Allocate(std::uint32_t type_size, std::uint32_t count);
  void Release();

  // Inline, as it runs in the caller: its texts carry no blank after the
  // colon or after "properly", and no line feed.
  void ReportMissingBuffer() const {
    display::DebugHandler* handler = display::DebugHandler::debug_handler_;
    if (!handler) return;
    if (is_copied_) {
      handler->PrintError("GenericPayload::%s:Payload was not properlycopied via CopyPayload",
                          "GetPayload");
    } else {
      handler->PrintError("GenericPayload::%s:Payload was not properlycreated via CreatePayload",
                          "GetPayload");
    }
  }

  std::uint32_t type_size_ = 0;
  std::uint8_t* payload_ = nullptr;
  std::int32_t array_size_ = 0;
  bool owns_buffer_ = false;
  bool is_copied_ = false;
};

}  // namespace kiv

#endif  // VORN_PLATFORM_KIV_GENERIC_PAYLOAD_H_
