// The gamut entry points on arbitrary LUT bytes, counts and weights.
#include <cmath>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/lut_fixture.h"
#include "fuzz/quiet_platform.h"
#include "gamut_merge.h"

namespace {

using vorn_fuzz::FuzzInput;
using vorn_fuzz::Require;
using vorn_fuzz::SameBytes;

// One heap block holds the three records of a run, so FuzzBlend can copy it whole and give its
// reference run the same inputs and the same earlier contents of out.
struct Luts {
  lut3d_info left, right, out;
};

// The limit itself still passes. The count is not bounded here, so a caller must pass one within
// the record's capacity.
bool OutputsWithinLimit(const lut3d_info& lut, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const lut3d_entry& e = lut.entries[i];
    if (e.out_r > kLut3DValueLimit || e.out_g > kLut3DValueLimit || e.out_b > kLut3DValueLimit)
      return false;
  }
  return true;
}

// The entry point reports a status, while the direct call returns nothing. In that case status
// stays 0 without meaning success, which is why the completed-merge checks also ask for
// through_entry_point and a direct run takes the looser branch.
void FuzzMerge(Luts& luts, bool through_entry_point, bool right_is_complete_base) {
  // The copy has to be taken before the merge, since both the untouched test and the partial-merge
  // test compare against it.
  const auto before = std::make_unique<lut3d_info>(luts.out);
  const std::uint32_t n = luts.right.num_entries;
  int status = 0;
  if (through_entry_point) {
    status = GamutMerge::Lut3DMerge(luts.left, luts.right, &luts.out);
    Require(status == 0 || status == -22, "merge status is 0 or -22");
  } else {
    GamutMerge::MapOutputs(luts.left, luts.right, &luts.out);
  }
  const bool untouched = SameBytes(before.get(), &luts.out, sizeof(lut3d_info));
  if (status == 0 && through_entry_point) {
    Require(n <= static_cast<std::uint32_t>(kLut3DEntries),
            "a completed merge had a count within capacity");
    Require(vorn_fuzz::IsPartialMerge(*before, luts.out, n),
            "a completed merge writes the count and n entries");
  } else {
    // Reached by a merge that answered -22 and by every direct call. Either may have stopped
    // before the first write or after some entries, so both outcomes are accepted.
    Require(untouched || vorn_fuzz::IsPartialMerge(*before, luts.out, n),
            "a stopped merge writes within n");
  }
  // Every node of a complete grid is found, so a merge within the limits
  // must complete.
  if (through_entry_point && right_is_complete_base && OutputsWithinLimit(luts.left, n)) {
    // The order of the conditions matters: left's outputs are scanned up to n only once right is
    // known to be an unpatched grid. A patched num_entries could be any word and would send the
    // scan past the entries.
    Require(status == 0, "a merge into a complete, valid LUT completes");
  }
}

// An alias of 0 keeps out separate, 1 makes it left and 2 makes it right. The reference run works
// on a full copy, so luts still holds the original inputs when the second run starts.
void FuzzBlend(Luts& luts, double weight, int alias, bool through_entry_point) {
  // The result with a separate record is the reference for the aliased runs.
  auto separate = std::make_unique<Luts>(luts);
  const int separate_status =
      GamutMerge::Lut3DInterpolate(separate->left, separate->right, &separate->out, weight);
  Require(separate_status == 0 || separate_status == -22, "blend status is 0 or -22");
  if (separate_status != 0) {
    // This comparison must come before the second run: luts.out still holds the contents the copy
    // started from, and an unaliased blend would overwrite them.
    Require(SameBytes(&separate->out, &luts.out, sizeof(lut3d_info)),
            "a refused blend leaves out untouched");
  } else {
    Require(separate->out.num_entries == luts.left.num_entries,
            "the blend writes the common count");
    Require(SameBytes(separate->out.header, luts.out.header, sizeof(luts.out.header)),
            "header kept");
  }
  lut3d_info* out = alias == 1 ? &luts.left : alias == 2 ? &luts.right : &luts.out;
  if (through_entry_point) {
    Require(GamutMerge::Lut3DInterpolate(luts.left, luts.right, out, weight) == separate_status,
            "aliasing does not change the status");
  } else {
    GamutMerge::MapOutputs(luts.left, luts.right, out, weight);
  }
  if (alias == 0) {
    // The whole record can be compared here, as both outs began with identical bytes, including
    // the header and the entries from n on.
    Require(SameBytes(out, &separate->out, sizeof(lut3d_info)),
            "a direct blend equals the entry point's");
  } else if (separate_status == 0) {
    // Only the count and the first n entries are the blend's; the rest of the
    // aliased record is that input's own.
    const std::uint32_t n = separate->out.num_entries;
    Require(out->num_entries == n, "an aliased blend writes the count");
    // n cannot exceed the capacity at this point, because a blend with a larger common count is
    // refused with -22.
    Require(SameBytes(out->entries, separate->out.entries, n * sizeof(lut3d_entry)),
            "an aliased blend equals the separate one");
  } else {
    // The reference run wrote only to its own out, so the inputs in separate are still the
    // originals.
    const lut3d_info& original = alias == 1 ? separate->left : separate->right;
    Require(SameBytes(out, &original, sizeof(lut3d_info)),
            "a refused aliased blend leaves its record untouched");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // The comma expression runs the installation once, on the first call, and the static keeps later
  // inputs from repeating it.
  static const bool installed = (vorn_fuzz::InstallQuietPlatform(), true);
  (void)installed;
  FuzzInput in(data, size);
  const std::uint8_t mode = in.Read<std::uint8_t>();
  // The weight is read in every mode, even those that ignore it, so the LUT bytes start at the
  // same offset whatever the mode.
  const double weight = in.Read<double>();
  auto luts = std::make_unique<Luts>();
  vorn_fuzz::FillLut(in, luts->left);
  const vorn_fuzz::LutOrigin right = vorn_fuzz::FillLut(in, luts->right);
  vorn_fuzz::FillLut(in, luts->out);

  // The remainder picks the target and the quotient picks the alias. Mode 8 gives 8 % 5 = 3 and 8
  // / 5 = 1, a blend through the entry point with out aliasing left; mode 14 gives 4 and 2, a
  // direct blend into right.
  switch (mode % 5) {
    case 0:
      // A single patched word may change the count or a grid node, so only a power-law base with
      // no patches counts as complete.
      FuzzMerge(*luts, true, right.complete_grid && right.patches == 0);
      break;
    case 1:
      FuzzMerge(*luts, false, false);
      break;
    case 2: {
      const auto before = std::make_unique<lut3d_info>(luts->left);
      const bool verdict = GamutMerge::CheckLut3D(luts->left);
      Require(SameBytes(before.get(), &luts->left, sizeof(lut3d_info)), "the check writes nothing");
      // The implication runs one way: a LUT with more than 16 entries may still fail the check.
      if (verdict) Require(luts->left.num_entries > 16, "a passing LUT has more than 16 entries");
      break;
    }
    case 3:
      FuzzBlend(*luts, weight, (mode / 5) % 3, true);
      break;
    default:
      FuzzBlend(*luts, weight, (mode / 5) % 3, false);
      break;
  }
  return 0;
}
