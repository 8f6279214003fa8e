// The PCC entry points on arbitrary doubles, null stages and aliasing.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "pcc_assimilate.h"

namespace {

using vorn_fuzz::FuzzInput;
using vorn_fuzz::Require;
using vorn_fuzz::SameBytes;

// The doubles are taken as raw bit patterns, so NaN, infinities and subnormals all occur. The head
// is filled from the input too, which gives the later checks that it is kept something to compare.
pcc_coeff_data ReadSet(FuzzInput& in) {
  pcc_coeff_data set;
  for (auto& byte : set.head) byte = in.Read<std::uint8_t>();
  for (auto& channel : set.coeff) {
    for (double& c : channel) c = in.Read<double>();
  }
  return set;
}

// Comparing bytes lets a NaN match an identical NaN and tells 0.0 from -0.0; comparing the doubles
// with == would do neither.
bool SameCoeffs(const pcc_coeff_data& a, const pcc_coeff_data& b) {
  return SameBytes(a.coeff, b.coeff, sizeof(a.coeff));
}

// out may be either input or both; the result equals that of a separate out,
// and out's head is never touched.
void FuzzPair(FuzzInput& in) {
  const std::uint8_t alias = in.Read<std::uint8_t>() % 4;
  // A braced list is evaluated left to right, so the first set in the input is always the left
  // one.
  pcc_coeff_data sets[2] = {ReadSet(in), ReadSet(in)};
  pcc_coeff_data separate = ReadSet(in);
  const pcc_coeff_data separate_before = separate;
  Require(PCCAssimilate::AssimilatePair(sets[0], sets[1], separate) == 0, "a pair merge returns 0");
  Require(SameBytes(separate.head, separate_before.head, sizeof(separate.head)),
          "the head of out is kept");
  if (alias == 0) return;
  // Alias 1 writes over the left input, 2 over the right one, and 3 uses sets[0] as left, right
  // and out at once.
  pcc_coeff_data& out = alias == 2 ? sets[1] : sets[0];
  const pcc_coeff_data& right = alias == 3 ? sets[0] : sets[1];
  // Despite its name this keeps the coefficients too, and the self-merge below uses them as its
  // inputs.
  const pcc_coeff_data head_before = out;
  Require(PCCAssimilate::AssimilatePair(sets[0], right, out) == 0,
          "an aliased pair merge returns 0");
  if (alias == 3) {
    // The earlier result merged sets[0] with sets[1], so it is no reference for a set merged with
    // itself. A new one is computed from the saved copy into a separate out.
    pcc_coeff_data self = head_before;
    PCCAssimilate::AssimilatePair(head_before, head_before, self);
    Require(SameCoeffs(out, self), "out aliasing both inputs equals a separate out");
  } else {
    Require(SameCoeffs(out, separate), "out aliasing one input equals a separate out");
  }
  Require(SameBytes(out.head, head_before.head, sizeof(out.head)),
          "the head of an aliased out is kept");
}

// Stages may be null or be out itself, and the matrix may point into out.
void FuzzSet(FuzzInput& in) {
  // Bits 0 to 2 say which stages are present, bit 3 whether there is a matrix, and bits 4 and 5
  // what out stands in for. Shape 0x1F has all three stages and the matrix, with out replacing
  // stage 1.
  const std::uint8_t shape = in.Read<std::uint8_t>();
  pcc_coeff_data stages[3] = {ReadSet(in), ReadSet(in), ReadSet(in)};
  double matrix[9];
  for (double& m : matrix) m = in.Read<double>();
  const double scale = in.Read<double>();
  pcc_coeff_data out = ReadSet(in);

  const pcc_coeff_data* stage_pointers[3];
  for (int s = 0; s < 3; ++s) stage_pointers[s] = (shape >> s) & 1 ? &stages[s] : nullptr;
  const double* matrix_pointer = (shape & 8) ? matrix : nullptr;
  // The reference run gets its own copy, so out keeps its starting contents for the head check and
  // the matrix case.
  pcc_coeff_data separate = out;
  Require(PCCAssimilate::AssimilateSet(stage_pointers[0], stage_pointers[1], stage_pointers[2],
                                       matrix_pointer, scale, separate) == 0,
          "a set merge returns 0");
  Require(SameBytes(separate.head, out.head, sizeof(out.head)), "the head of out is kept");

  // The same request with out standing in for one stage, or holding the matrix.
  const int aliased_stage = (shape >> 4) % 4;  // 3: the matrix
  // The range test comes first because 3 means the matrix and would index past the three pointers.
  // A stage that is null has nothing to alias, so that request ends here.
  if (aliased_stage < 3 && stage_pointers[aliased_stage]) {
    pcc_coeff_data aliased = stages[aliased_stage];
    stage_pointers[aliased_stage] = &aliased;
    PCCAssimilate::AssimilateSet(stage_pointers[0], stage_pointers[1], stage_pointers[2],
                                 matrix_pointer, scale, aliased);
    Require(SameCoeffs(aliased, separate), "out aliasing a stage equals a separate out");
  } else if (aliased_stage == 3 && matrix_pointer) {
    pcc_coeff_data aliased = out;
    // The nine values are placed among the coefficients the merge writes, so a result stored
    // before the matrix has been fully read would show as a difference.
    std::memcpy(&aliased.coeff[1][0], matrix, sizeof(matrix));
    PCCAssimilate::AssimilateSet(stage_pointers[0], stage_pointers[1], stage_pointers[2],
                                 &aliased.coeff[1][0], scale, aliased);
    Require(SameCoeffs(aliased, separate), "a matrix inside out equals a separate matrix");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  // An empty input reads 0 here and goes to FuzzPair, which then merges all-zero sets without
  // aliasing.
  if (in.Read<std::uint8_t>() & 1) {
    FuzzSet(in);
  } else {
    FuzzPair(in);
  }
  return 0;
}
