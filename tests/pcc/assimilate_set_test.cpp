// The set merge: three pair merges in a fixed grouping, then the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pcc_assimilate.h"
#include "tests/pcc/pcc_fixtures.h"

namespace {

using PCCAssimilate::AssimilateSet;
using namespace pcc_test;  // the set helpers and the term names

// y0 = x1², y1 = x2, y2 = x3.
pcc_coeff_data SquaringSet() { return SetOf({{0, kX1Squared, 1}, {1, kX2, 1}, {2, kX3, 1}}); }
// y0 = 2·x1, y1 = x2, y2 = x3.
pcc_coeff_data DoublingSet() { return SetOf({{0, kX1, 2}, {1, kX2, 1}, {2, kX3, 1}}); }

// Row-major, as AssimilateSet reads it: three entries for each output channel.
constexpr double kIdentityMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The arguments of one AssimilateSet call, so that a test names only what it varies. A null stage
// or matrix acts as the identity. The pointers are borrowed: what they point to must outlive the
// call to Folded.
struct Chain {
  const pcc_coeff_data* stage0 = nullptr;
  const pcc_coeff_data* stage1 = nullptr;
  const pcc_coeff_data* stage2 = nullptr;
  const double* matrix = nullptr;
  double scale = 1;
};

// Runs the chain into a zeroed set carrying the given head and checks the status, so callers look
// only at the result.
pcc_coeff_data Folded(const Chain& chain, std::uint64_t head = 0) {
  pcc_coeff_data out = WithHead(ZeroSet(), head);
  EXPECT_EQ(AssimilateSet(chain.stage0, chain.stage1, chain.stage2, chain.matrix, chain.scale, out),
            0);
  return out;
}

void ExpectNearIdentity(const pcc_coeff_data& out, int channel, double tolerance) {
  // The identity's channel c is x(c+1) alone: a 1 at term kX1 + c and zeros elsewhere.
  for (int k = 0; k < kPccTerms; ++k) {
    EXPECT_NEAR(out.coeff[channel][k], k == kX1 + channel ? 1.0 : 0.0, tolerance)
        << Where(channel, k);
  }
}

TEST(assimilate_set_test, an_all_null_chain_is_close_to_the_identity) {
  const pcc_coeff_data out = Folded({});
  for (int c = 0; c < kPccChannels; ++c) {
    ExpectNearIdentity(out, c, 1.2e-5);
    // Null arguments still go through three pair merges, and each adds its own rounding deviation.
    // One merge of identities moves the constant by −4.3749e-7, three give −1.31e-6; likewise 3 ·
    // 8.7499e-7 = 2.62e-6 on the own term and 3 · 3.7412e-6 = 1.12e-5 on x1·x2·x3.
    EXPECT_NEAR(out.coeff[c][kOne], -1.31e-6, 0.005e-6) << c;
    EXPECT_NEAR(out.coeff[c][kX1 + c], 1 + 2.62e-6, 0.005e-6) << c;
    EXPECT_NEAR(out.coeff[c][kX1X2X3], 1.12e-5, 0.005e-5) << c;
  }
}

TEST(assimilate_set_test, the_scale_multiplies_every_coefficient_once) {
  const pcc_coeff_data unscaled = Folded({});
  for (double scale : {2.5, -3.0, 1e-300}) {
    Chain chain;
    chain.scale = scale;
    const pcc_coeff_data out = Folded(chain);
    for (int c = 0; c < kPccChannels; ++c) {
      for (int k = 0; k < kPccTerms; ++k) {
        // Equal bits require a single multiplication after the last merge. Scaling a stage
        // beforehand would round differently, and scaling twice by 2.5 would give a factor of
        // 6.25.
        EXPECT_TRUE(SameBits(out.coeff[c][k], unscaled.coeff[c][k] * scale))
            << Where(c, k) << " " << scale;
      }
    }
  }
}

TEST(assimilate_set_test, a_zero_scale_keeps_the_signs_and_the_head) {
  const pcc_coeff_data unscaled = Folded({});
  Chain chain;
  chain.scale = 0;
  const std::uint64_t head = 0xfedcba9876543210ULL;
  const pcc_coeff_data out = Folded(chain, head);
  int negative = 0;
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      EXPECT_EQ(out.coeff[c][k], 0.0) << Where(c, k);
      // The scale is multiplied in even when it is zero: a constant near −1.31e-6 becomes −0.0.
      // The == above accepts either zero, so the sign needs its own check.
      EXPECT_EQ(std::signbit(out.coeff[c][k]), std::signbit(unscaled.coeff[c][k])) << Where(c, k);
      negative += std::signbit(out.coeff[c][k]);
    }
  }
  // Guards the sign check: had no coefficient been negative, storing plain zeros would have passed
  // as well.
  EXPECT_GT(negative, 0);  // the constant terms, for one
  EXPECT_EQ(HeadOf(out), head);
}

TEST(assimilate_set_test, identity_stages_and_matrix_equal_null_ones_bit_for_bit) {
  const pcc_coeff_data s = SquaringSet();
  const pcc_coeff_data d = DoublingSet();
  // The nonzero head shows that a stage's head does not enter the merged coefficients.
  const pcc_coeff_data identity = WithHead(IdentitySet(), 0x7ff4000000000000ULL);
  Chain with_nulls;
  with_nulls.stage0 = &s;
  with_nulls.stage2 = &d;
  const pcc_coeff_data expected = Folded(with_nulls);

  // A shortcut that skipped a merge for a null argument would also lose that merge's rounding
  // deviation, and the bits would no longer agree with those for an explicit identity.
  Chain matrix = with_nulls;
  matrix.matrix = kIdentityMatrix;
  EXPECT_TRUE(SameCoefficientBits(Folded(matrix), expected));

  Chain stage1 = with_nulls;
  stage1.stage1 = &identity;
  EXPECT_TRUE(SameCoefficientBits(Folded(stage1), expected));

  Chain all_identity;
  all_identity.stage0 = all_identity.stage1 = all_identity.stage2 = &identity;
  all_identity.matrix = kIdentityMatrix;
  EXPECT_TRUE(SameCoefficientBits(Folded(all_identity), Folded({})));
}

struct OrderCase {
  const char* name;
  bool square_first;
  // Expected coefficient of x1² in channel 0.
  double x1_squared;
};

TEST(assimilate_set_test, the_first_stage_acts_first) {
  const pcc_coeff_data s = SquaringSet();
  const pcc_coeff_data d = DoublingSet();
  // Squaring first gives 2·x1²; doubling first gives (2·x1)² = 4·x1². The coefficient therefore
  // tells which stage acted first.
  const OrderCase cases[] = {{"x1 squared, then doubled", true, 2},
                             {"doubled, then squared", false, 4}};
  for (const OrderCase& o : cases) {
    Chain chain;
    chain.stage0 = o.square_first ? &s : &d;
    chain.stage2 = o.square_first ? &d : &s;
    EXPECT_NEAR(Folded(chain).coeff[0][kX1Squared], o.x1_squared, 1e-5) << o.name;
  }
}

TEST(assimilate_set_test, matrix_rows_are_output_channels) {
  const double swap[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  Chain swapped;
  swapped.matrix = swap;
  const pcc_coeff_data out = Folded(swapped);
  EXPECT_NEAR(out.coeff[0][kX2], 1, 1.2e-5);
  EXPECT_NEAR(out.coeff[0][kX1], 0, 1.2e-5);
  EXPECT_NEAR(out.coeff[1][kX1], 1, 1.2e-5);
  EXPECT_NEAR(out.coeff[1][kX2], 0, 1.2e-5);
  ExpectNearIdentity(out, 2, 1.2e-5);

  // Nine different entries expose a transposed matrix, which a symmetric swap cannot: channel 1
  // must have 6 on x3, where reading by columns would put 8.
  const double counting[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Chain counted;
  counted.matrix = counting;
  const pcc_coeff_data linear = Folded(counted);
  for (int c = 0; c < kPccChannels; ++c) {
    for (int j = 0; j < kPccChannels; ++j) {
      EXPECT_NEAR(linear.coeff[c][kX1 + j], counting[3 * c + j], 1e-4) << Where(c, kX1 + j);
    }
  }
}

// Three squarings in the fixed grouping: (x1²)² projected, then squared and
// projected again. The single projection of x1⁸ would be 7/55 − (64/55)·x1 +
// (56/33)·x1² instead.
TEST(assimilate_set_test, the_grouping_nests_the_projections) {
  // The first projection is p = (3 − 32·x1 + 60·x1²)/35. Its square, times 1225, is 9 − 192·x1 +
  // 1384·x1² − 3840·x1³ + 3600·x1⁴. The constants of the projected x1³ and x1⁴ are 1/20 and 3/35,
  // so the constant becomes (9 − 192 + 308.571)/1225 = 0.102507, which is 879/8575.
  const pcc_coeff_data s = SquaringSet();
  Chain chain;
  chain.stage0 = chain.stage1 = chain.stage2 = &s;
  const pcc_coeff_data out = Folded(chain);
  // Channel 0 is about 0.102507 − 0.962799·x1 + 1.465656·x1².
  const Coefficient nested[] = {
      {0, kOne, 879.0 / 8575}, {0, kX1, -8256.0 / 8575}, {0, kX1Squared, 12568.0 / 8575}};
  const pcc_coeff_data expected = SetOf(nested);
  for (const Coefficient& c : nested) EXPECT_NEAR(out.coeff[0][c.term], c.value, 3e-6) << c.term;
  // Covers the whole channel, so the eight terms not listed in nested must stay near zero.
  for (int k = 0; k < kPccTerms; ++k) EXPECT_NEAR(out.coeff[0][k], expected.coeff[0][k], 1e-5) << k;
  ExpectNearIdentity(out, 1, 1.2e-5);
  ExpectNearIdentity(out, 2, 1.2e-5);
}

// The stage enumerators double as indices into the stage arrays below, so they must keep the
// values 0, 1 and 2.
enum class Shared { kStage0, kStage1, kStage2, kMatrix };

TEST(assimilate_set_test, out_may_be_a_stage_and_matrix_may_point_into_it) {
  const pcc_coeff_data stages[3] = {RandomSet(21), RandomSet(22), RandomSet(23)};
  const double matrix[9] = {0.5, -0.25, 0.125, 1, 0.75, -0.5, 0.25, 0, 1.5};
  const double scale = 1.25;
  for (Shared shared : {Shared::kStage0, Shared::kStage1, Shared::kStage2, Shared::kMatrix}) {
    SCOPED_TRACE(static_cast<int>(shared));
    pcc_coeff_data out = WithHead(RandomSet(24), 0x0102030405060708ULL);
    pcc_coeff_data inputs[3] = {stages[0], stages[1], stages[2]};
    const double* matrix_in = matrix;
    pcc_coeff_data* stage_in[3] = {&inputs[0], &inputs[1], &inputs[2]};
    if (shared == Shared::kMatrix) {
      // Nine doubles from term 2 fill channel 1 exactly to its last term, index 10. Coefficients
      // written to out before the matrix has been read could overwrite it.
      std::memcpy(&out.coeff[1][2], matrix, sizeof matrix);
      matrix_in = &out.coeff[1][2];
    } else {
      const int s = static_cast<int>(shared);
      // Copies the coefficients only, so out keeps its own head, which is checked after the call.
      std::memcpy(out.coeff, stages[s].coeff, sizeof out.coeff);
      stage_in[s] = &out;
    }
    pcc_coeff_data expected = ZeroSet();
    // The reference result comes from separate objects, with nothing shared between inputs and
    // output.
    AssimilateSet(&stages[0], &stages[1], &stages[2], matrix, scale, expected);

    EXPECT_EQ(AssimilateSet(stage_in[0], stage_in[1], stage_in[2], matrix_in, scale, out), 0);
    EXPECT_TRUE(SameCoefficientBits(out, expected));
    EXPECT_EQ(HeadOf(out), 0x0102030405060708ULL);
  }
}

}  // namespace
