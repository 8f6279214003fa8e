#ifndef GAMUT_CODE_VALUE_H_
#define GAMUT_CODE_VALUE_H_

#include <cstdint>

// The two ways a computed double becomes a u32 code value. Both saturate:
// NaN and everything below zero give 0, 2^32 and above give the largest word.
// Both are written without libm calls: armv7 has no rounding instruction, and
// these run once per channel of every entry.
namespace gamut {

constexpr double kCodeValueCeiling = 4294967296.0;  // 2^32, the first value that saturates
constexpr std::uint32_t kCodeValueMax = 4294967295u;

// Round to nearest with halves away from zero, then saturate: the same word
// as std::round followed by the saturating conversion. From 0.5 up to 2^32,
// v + 0.5 is exact unless it carries into the next power of two, and there
// it stays below the next integer, so truncating it rounds v. Below 0.5
// (where 0.49999999999999994 + 0.5 would round up to 1) the answer is 0.
__attribute__((always_inline)) inline std::uint32_t RoundToCodeValue(double v) {
  if (!(v >= 0.5)) return 0;  // NaN too
  if (v >= kCodeValueCeiling - 0.5) return kCodeValueMax;
  return static_cast<std::uint32_t>(v + 0.5);
}

// Truncate toward zero, then saturate.
__attribute__((always_inline)) inline std::uint32_t TruncateToCodeValue(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= kCodeValueCeiling) return kCodeValueMax;
  return static_cast<std::uint32_t>(v);
}

}  // namespace gamut

#endif  // GAMUT_CODE_VALUE_H_
