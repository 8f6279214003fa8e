// The byte layout hosts rely on, checked at run time on each target (the
// static_asserts beside the declarations pin it at compile time as well).
#include <gtest/gtest.h>

#include <cstddef>

#include "lut3d_info.h"
#include "pcc_coeff_data.h"
#include "vorn_data_structs.h"
#include "vorn_yat_payload.h"

namespace {

using vorn::gamut_interpolate_input;
using vorn::gamut_merge_input;
using vorn::gamut_merge_output;
using vorn::pcc_merge_input;
using vorn::pcc_merge_output;
using vorn::VornYatPayload;

// Checks the byte layout of the structs shared with hosts against literal numbers, together with
// the constants and the two helpers that read half of a 64-bit descriptor field. The layout test
// collects everything into one table of measured and expected values and compares them in a single
// loop. The expected side is written out as numbers on purpose: an expression built from the same
// declarations would change along with them and hide a break.
struct Layout {
  const char* what;
  size_t actual;
  size_t expected;
};

TEST(layout_test, sizes_offsets_and_alignments) {
  const pcc_merge_input pcc{};
  // Measures from the start of the request to an element inside its nested arrays. It works only
  // for addresses within this one object.
  const auto byte_of = [&pcc](const void* p) {
    return static_cast<size_t>(static_cast<const char*>(p) - reinterpret_cast<const char*>(&pcc));
  };
  // The numbers follow from one another. A coefficient set is 8 bytes and 3 x 11 values of 8
  // bytes, 272 in all, so the request is 8 + 2 x 272 = 552. A LUT is 16 + 4913 x 24 = 117928. The
  // gamut request is 4 + 2 x 117928 = 235860; in the interpolate request the weight needs 8-byte
  // alignment, so it moves up to 235864 and the struct ends at 235872.
  const Layout cases[] = {
      {"descriptor size", sizeof(VornYatPayload), 24},
      {"descriptor alignment", alignof(VornYatPayload), 8},
      {"descriptor len", offsetof(VornYatPayload, len), 4},
      {"descriptor prop", offsetof(VornYatPayload, prop), 8},
      {"descriptor payload", offsetof(VornYatPayload, payload), 16},
      {"pcc set size", sizeof(pcc_coeff_data), 272},
      {"pcc set alignment", alignof(pcc_coeff_data), 8},
      {"pcc set coeff", offsetof(pcc_coeff_data, coeff), 8},
      {"pcc request size", sizeof(pcc_merge_input), 552},
      {"pcc request alignment", alignof(pcc_merge_input), 8},
      {"pcc request left", offsetof(pcc_merge_input, pcc_left), 8},
      {"pcc request right", offsetof(pcc_merge_input, pcc_right), 280},
      {"right coeff[0][0]", byte_of(&pcc.pcc_right.coeff[0][0]), 288},
      {"left coeff[2][10]", byte_of(&pcc.pcc_left.coeff[2][10]), 272},
      {"pcc reply size", sizeof(pcc_merge_output), 280},
      {"pcc reply alignment", alignof(pcc_merge_output), 8},
      {"pcc reply out", offsetof(pcc_merge_output, pcc_out), 8},
      {"lut entry size", sizeof(lut3d_entry), 24},
      {"lut size", sizeof(lut3d_info), 117928},
      {"lut alignment", alignof(lut3d_info), 4},
      {"lut num_entries", offsetof(lut3d_info, num_entries), 12},
      {"lut entry 0", offsetof(lut3d_info, entries), 16},
      {"lut entry 4912", offsetof(lut3d_info, entries) + 4912 * sizeof(lut3d_entry), 117904},
      {"gamut request size", sizeof(gamut_merge_input), 235860},
      {"gamut request alignment", alignof(gamut_merge_input), 4},
      {"gamut request left", offsetof(gamut_merge_input, gamut_info_left), 4},
      {"gamut request right", offsetof(gamut_merge_input, gamut_info_right), 117932},
      {"interpolate request size", sizeof(gamut_interpolate_input), 235872},
      {"interpolate request alignment", alignof(gamut_interpolate_input), 8},
      {"interpolate request left", offsetof(gamut_interpolate_input, gamut_info_left), 4},
      {"interpolate request right", offsetof(gamut_interpolate_input, gamut_info_right), 117932},
      {"interpolate request weight", offsetof(gamut_interpolate_input, weight), 235864},
      {"gamut reply size", sizeof(gamut_merge_output), 117932},
      {"gamut reply alignment", alignof(gamut_merge_output), 4},
      {"gamut reply out", offsetof(gamut_merge_output, gamut_info_out), 4},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run names every field that moved.
  for (const Layout& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(layout_test, constants) {
  EXPECT_EQ(kLut3DGridSize, 17);
  // One entry for each point of the cubic grid: 17 x 17 x 17 = 4913.
  EXPECT_EQ(kLut3DEntries, 4913);
  EXPECT_EQ(kLut3DValueLimit, 4096u);
}

TEST(layout_test, property_id_is_the_signed_low_half_of_prop) {
  VornYatPayload p{};
  // The low 32 bits are 0xFFFFFFFE, which is -2 as a signed number. The filled upper half would
  // change the result if the helper read the whole field.
  p.prop = 0xDEADBEEFFFFFFFFEull;  // bytes 12 to 15 hold anything
  EXPECT_EQ(vorn::PropertyId(p), -2);
  p.prop = 7;
  EXPECT_EQ(vorn::PropertyId(p), 7);
}

TEST(layout_test, payload_address_is_the_low_half_on_32_bit_targets) {
  int target = 0;
  VornYatPayload p{};
  p.payload = reinterpret_cast<std::uintptr_t>(&target);
  // Only a 32-bit target may have its upper half filled, since on a 64-bit target those bits
  // belong to the address and the comparison would fail.
  if (sizeof(void*) == 4) p.payload |= 0xABCD000000000000ull;  // ignored there
  EXPECT_EQ(vorn::PayloadAddress(p), &target);
}

}  // namespace
