#ifndef PCC_COEFF_DATA_H_
#define PCC_COEFF_DATA_H_

#include <cstddef>
#include <cstdint>

// Number of output channels and of basis terms of one PCC set. The basis,
// in storage order: 1, x1, x2, x3, x1², x2², x3², x1·x2, x2·x3, x1·x3,
// x1·x2·x3 (the cross terms are not in lexicographic order).
constexpr int kPccChannels = 3;
constexpr int kPccTerms = 11;

// One PCC coefficient set as the host lays it out: an 8-byte field this
// library never reads or writes, then coeff[c][k], the coefficient of basis
// term k in output channel c. The doubles must sit on 8 bytes on every
// target: 32-bit x86 would otherwise align them to 4.
struct alignas(8) pcc_coeff_data {
  std::uint8_t head[8];
  double coeff[kPccChannels][kPccTerms];
};

static_assert(sizeof(pcc_coeff_data) == 272, "pcc_coeff_data is 272 bytes");
static_assert(alignof(pcc_coeff_data) == 8, "pcc_coeff_data is 8-byte aligned");
static_assert(offsetof(pcc_coeff_data, coeff) == 8, "coeff follows the 8-byte head");

#endif  // PCC_COEFF_DATA_H_
