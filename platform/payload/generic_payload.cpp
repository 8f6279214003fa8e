/*
 * Manages a typed buffer that is either allocated and owned here or merely described by a caller;
 * owns_buffer_ decides whether Release frees it.
 */
#include "kiv/generic_payload.h"

#include <cstring>
#include <new>

namespace kiv {

GenericPayload::~GenericPayload() { Release(); }

std::uint8_t* GenericPayload::Allocate(std::uint32_t type_size, std::uint32_t count) {
  // The count is kept as a signed 32-bit value, hence the upper bound; a rejected count leaves the
  // old buffer in place.
  if (count < 1 || count > INT32_MAX) return nullptr;
  Release();
  // operator new aligns for any fundamental type, which the data structs need.
  const size_t bytes = static_cast<size_t>(type_size) * count;
  payload_ = static_cast<std::uint8_t*>(::operator new(bytes));
  std::memset(payload_, 0, bytes);
  type_size_ = type_size;
  array_size_ = static_cast<std::int32_t>(count);
  owns_buffer_ = true;
  is_copied_ = false;
  return payload_;
}

int GenericPayload::CopyPayload(const GenericPayload& source) {
  // Allocate would free the source's buffer before it is copied.
  if (&source == this) return 0;
  if (!source.payload_ || source.array_size_ < 1) return -EINVAL;
  std::uint8_t* buffer =
      Allocate(source.type_size_, static_cast<std::uint32_t>(source.array_size_));
  std::memcpy(buffer, source.payload_, static_cast<size_t>(source.type_size_) * source.array_size_);
  // Set last, because Allocate clears the flag.
  is_copied_ = true;
  return 0;
}

void GenericPayload::Describe(std::uint32_t type_size, void* buffer, std::int32_t array_size,
                              bool is_copied) {
  // Also clears owns_buffer_, so the described buffer is not freed here.
  Release();
  type_size_ = type_size;
  payload_ = static_cast<std::uint8_t*>(buffer);
  array_size_ = array_size;
  is_copied_ = is_copied;
}

void GenericPayload::Release() {
  if (owns_buffer_) ::operator delete(payload_);
  payload_ = nullptr;
  owns_buffer_ = false;
}

}  // namespace kiv
