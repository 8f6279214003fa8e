#ifndef VORN_TESTS_PCC_PCC_FIXTURES_H_
#define VORN_TESTS_PCC_PCC_FIXTURES_H_

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "pcc_coeff_data.h"

// Coefficient sets for the PCC tests. Unnamed coefficients are 0 and the
// head is zero unless a helper says otherwise.
namespace pcc_test {

struct Coefficient {
  int channel;
  int term;
  double value;
};

// Basis term indices, in storage order.
enum Term : int {
  kOne = 0,
  kX1 = 1,
  kX2 = 2,
  kX3 = 3,
  kX1Squared = 4,
  kX2Squared = 5,
  kX3Squared = 6,
  kX1X2 = 7,
  kX2X3 = 8,
  kX1X3 = 9,
  kX1X2X3 = 10,
};

inline pcc_coeff_data ZeroSet() {
  pcc_coeff_data set;
  std::memset(&set, 0, sizeof set);
  return set;
}

template <std::size_t N>
pcc_coeff_data SetOf(const Coefficient (&coefficients)[N]) {
  pcc_coeff_data set = ZeroSet();
  for (const Coefficient& c : coefficients) set.coeff[c.channel][c.term] = c.value;
  return set;
}

inline pcc_coeff_data IdentitySet() { return SetOf({{0, kX1, 1.0}, {1, kX2, 1.0}, {2, kX3, 1.0}}); }

// Channel c is x(c+1)².
inline pcc_coeff_data SquaresSet() {
  return SetOf({{0, kX1Squared, 1.0}, {1, kX2Squared, 1.0}, {2, kX3Squared, 1.0}});
}

// Every coefficient drawn evenly from [−1, 1].
inline pcc_coeff_data RandomSet(std::uint32_t seed) {
  std::mt19937_64 next(seed);
  std::uniform_real_distribution<double> draw(-1.0, 1.0);
  pcc_coeff_data set = ZeroSet();
  for (auto& channel : set.coeff) {
    for (double& c : channel) c = draw(next);
  }
  return set;
}

// Slot i = 1 + 11c + k of the record (c, k) holding ((multiplier·i mod
// modulus) − offset) / divisor: mixed-sign sets whose exact moments are known.
inline pcc_coeff_data ModularSet(int multiplier, int modulus, int offset, double divisor) {
  pcc_coeff_data set = ZeroSet();
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      const int i = 1 + 11 * c + k;
      set.coeff[c][k] = ((multiplier * i) % modulus - offset) / divisor;
    }
  }
  return set;
}
inline pcc_coeff_data MixedSignLeft() { return ModularSet(7, 17, 8, 16); }
inline pcc_coeff_data MixedSignRight() { return ModularSet(5, 13, 6, 8); }

// The bits of AssimilatePair(MixedSignLeft(), MixedSignRight()) on every
// target, channel by channel.
constexpr std::uint64_t kMixedSignMergeBits[kPccChannels][kPccTerms] = {
    {0xbfdb3f3701b84790ULL, 0x3fd7df252465d370ULL, 0xbfdb96cf94290328ULL, 0xbfc16fb13e3f1286ULL,
     0xbfd1465573804c7bULL, 0x3fd79140d19aad48ULL, 0x3ff5eb54ed293815ULL, 0x3f9c0b8978a35b25ULL,
     0x3fe0841453c2d933ULL, 0xbfe9eb8843e846f3ULL, 0xbfd2b42cc2f3b42aULL},
    {0x3fd1f859d8be0f26ULL, 0x3fb56747e5752c1dULL, 0x3fb59024f740567cULL, 0xbfb98863e53a52e1ULL,
     0xbf435b42207ad27bULL, 0x3f84cd58074c9e81ULL, 0x3f9826abff01d7cdULL, 0xbfaf0687496c349eULL,
     0x3fc695d5dffa34fcULL, 0x3fd0590d12a1810cULL, 0x3fc339a87d4e5fb8ULL},
    {0x3feb7ca3430f3718ULL, 0xbfe2c01b3842bb42ULL, 0x3fe1ba35ae62090fULL, 0x3fa85f5e742594f5ULL,
     0x3fe0d83b69a0cf1fULL, 0xbfdb8feea7e912cfULL, 0xbff5214063575f40ULL, 0x3fd05415e61bacd5ULL,
     0xbfe908e037d9800bULL, 0x3fe61e33d748eebfULL, 0xbfb4b28cb9418462ULL},
};

// The same coefficients with every one replaced by its magnitude.
inline pcc_coeff_data MagnitudesOf(const pcc_coeff_data& set) {
  pcc_coeff_data magnitudes = set;
  for (auto& channel : magnitudes.coeff) {
    for (double& c : channel) c = std::fabs(c);
  }
  return magnitudes;
}

// The head filled with bytes no call should read or write: a NaN pattern.
inline pcc_coeff_data WithHead(pcc_coeff_data set, std::uint64_t head = 0x7ff8dead0badf00dULL) {
  std::memcpy(set.head, &head, sizeof set.head);
  return set;
}

inline std::uint64_t HeadOf(const pcc_coeff_data& set) {
  std::uint64_t head;
  std::memcpy(&head, set.head, sizeof head);
  return head;
}

inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool SameCoefficientBits(const pcc_coeff_data& a, const pcc_coeff_data& b) {
  return std::memcmp(a.coeff, b.coeff, sizeof a.coeff) == 0;
}

inline bool SameChannelBits(const pcc_coeff_data& a, const pcc_coeff_data& b, int channel) {
  return std::memcmp(a.coeff[channel], b.coeff[channel], sizeof a.coeff[channel]) == 0;
}

inline std::string Where(int channel, int term) {
  return "coeff[" + std::to_string(channel) + "][" + std::to_string(term) + "]";
}

}  // namespace pcc_test

#endif  // VORN_TESTS_PCC_PCC_FIXTURES_H_
