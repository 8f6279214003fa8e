#ifndef VORN_TESTS_GAMUT_LUT3D_FIXTURES_H_
#define VORN_TESTS_GAMUT_LUT3D_FIXTURES_H_

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gamut_merge.h"
#include "lut3d_info.h"
#include "tests/support/log_capture.h"
#include "tests/support/same_bytes.h"

// Records for the gamut tests. A record is 117,928 bytes, so each lives on
// the heap: test stacks are small under qemu and the sanitizers.
namespace gamut_test {

using Lut = std::unique_ptr<lut3d_info>;
using Grid = std::array<std::uint32_t, kLut3DGridSize>;
using Triple = std::array<std::uint32_t, 3>;

constexpr Grid kGrid12 = {0,    256,  512,  768,  1024, 1280, 1536, 1792, 2048,
                          2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};
constexpr Grid kGrid10 = {0,   64,  128, 192, 256, 320, 384, 448, 512,
                          576, 640, 704, 768, 832, 896, 960, 1023};

constexpr int EntryOf(int r, int g, int b) { return (b * kLut3DGridSize + g) * kLut3DGridSize + r; }

inline Lut ZeroLut() { return Lut(new lut3d_info{}); }

// Every byte set from a seeded sequence, so that any word a call should not
// touch can be told apart from one it wrote.
inline Lut PatternLut(std::uint32_t seed) {
  std::mt19937 next(seed);
  std::vector<std::uint32_t> words(sizeof(lut3d_info) / sizeof(std::uint32_t));
  for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(next());
  Lut lut = ZeroLut();
  std::memcpy(lut.get(), words.data(), sizeof(lut3d_info));
  return lut;
}

inline Lut CopyOf(const lut3d_info& lut) { return Lut(new lut3d_info(lut)); }

using vorn_test::SameBytes;

inline Lut PowerLawLut(float gamma, unsigned short bit_depth) {
  Lut lut = ZeroLut();
  GamutMerge::Lut3D(gamma, lut.get(), bit_depth);
  return lut;
}

inline Lut Identity12() { return PowerLawLut(1.0f, 12); }
inline Lut Identity10() { return PowerLawLut(1.0f, 10); }

// The identity LUT on any grid: all 4,913 nodes, red fastest, outputs equal to inputs.
inline Lut IdentityOnGrid(const Grid& grid) {
  Lut lut = ZeroLut();
  lut->num_entries = kLut3DEntries;
  for (int b = 0; b < kLut3DGridSize; ++b) {
    for (int g = 0; g < kLut3DGridSize; ++g) {
      for (int r = 0; r < kLut3DGridSize; ++r) {
        lut->entries[EntryOf(r, g, b)] = {grid[r], grid[g], grid[b], grid[r], grid[g], grid[b]};
      }
    }
  }
  return lut;
}

inline void SetOutputs(lut3d_entry& entry, const Triple& out) {
  entry.out_r = out[0];
  entry.out_g = out[1];
  entry.out_b = out[2];
}

inline Triple OutputsOf(const lut3d_entry& entry) {
  return {entry.out_r, entry.out_g, entry.out_b};
}
inline Triple InputsOf(const lut3d_entry& entry) { return {entry.in_r, entry.in_g, entry.in_b}; }

// A `left` of the 12-bit identity's nodes whose every entry outputs `out`.
inline Lut LeftWithOutputs(const Triple& out) {
  Lut lut = Identity12();
  for (lut3d_entry& entry : lut->entries) SetOutputs(entry, out);
  return lut;
}

// A `left` of the 12-bit identity's nodes with seeded outputs in 0 … top.
inline Lut LeftWithRandomOutputs(std::uint32_t seed, std::uint32_t top) {
  Lut lut = Identity12();
  std::mt19937 values(seed);
  std::uniform_int_distribution<std::uint32_t> code(0, top);
  for (lut3d_entry& entry : lut->entries)
    SetOutputs(entry, {code(values), code(values), code(values)});
  return lut;
}

// The texts of the captured lines; every line must be an error under "KIV".
inline std::vector<std::string> ErrorLines(const vorn_test::LogCapture& log) {
  std::vector<std::string> texts;
  for (const vorn_test::LogLine& line : log.lines()) {
    EXPECT_EQ(line.prio, 6) << line.text;
    EXPECT_EQ(line.tag, "KIV") << line.text;
    texts.push_back(line.text);
  }
  return texts;
}

using Lines = std::vector<std::string>;

}  // namespace gamut_test

#endif  // VORN_TESTS_GAMUT_LUT3D_FIXTURES_H_
