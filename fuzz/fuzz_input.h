#ifndef VORN_FUZZ_FUZZ_INPUT_H_
#define VORN_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorn_fuzz {

// Reads a fuzzer's bytes front to back as little-endian values; past the end
// every value is zero. The fixed order keeps the seed corpus easy to write.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Read() {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    unsigned char bytes[sizeof(T)] = {};
    const size_t available = size_ - offset_ < sizeof(T) ? size_ - offset_ : sizeof(T);
    std::memcpy(bytes, data_ + offset_, available);
    offset_ += available;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  bool empty() const { return offset_ >= size_; }

 private:
  const std::uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace vorn_fuzz

#endif  // VORN_FUZZ_FUZZ_INPUT_H_
