// The matrix toolkit: shared storage, shapes and views, and the forward
// substitution with its fixed order of fused and plain operations.
#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>

namespace {

using Factor = Matrix::Matrix<double, 11, 11, Matrix::RowMajor, false>;
using RightHandSide = Matrix::Matrix<double, 3, 11, Matrix::RowMajor, true>;
using Solution = Matrix::Matrix<double, 11, 3, Matrix::RowMajor, false>;

// These repeat the extents in the aliases above; the loops below index with them, so a change of
// shape has to reach both.
constexpr int kRows = 11;
constexpr int kColumns = 3;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The shapes are constant expressions of the types, usable as template arguments.
static_assert(Factor::rows() == 11 && Factor::cols() == 11, "factor shape");
static_assert(RightHandSide::rows() == 11 && RightHandSide::cols() == 3, "transposed view");
static_assert(Matrix::MatrixBase<RightHandSide>::rows() == 11, "the base forwards the shape");
static_assert(
    std::is_same<decltype(Matrix::ForwardSubstitution<Matrix::RowMajor>(
                     std::declval<const Factor&>(), std::declval<const RightHandSide&>())),
                 Solution>::value,
    "the solution has the right-hand side's shape, stored plainly");
// A further data member, a virtual function or a run-time shape would make the matrix larger and
// stop the build here.
static_assert(sizeof(Solution) == sizeof(std::shared_ptr<Solution::Array>) + sizeof(double*),
              "a matrix holds its storage and its data pointer only");

// Unlike ==, this tells −0.0 from +0.0 and accepts two NaNs with the same bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Factor IdentityFactor() {
  Factor l;
  for (int i = 0; i < kRows; ++i) l(i, i) = 1;
  return l;
}

// A lower triangle with a diagonal in [1, 2] and entries in [−1, 1] below it.
Factor RandomLowerFactor(std::uint32_t seed) {
  // The seed fixes the whole sequence, so two calls with the same seed give equal matrices in
  // separate storage. Tests that overwrite one of them depend on this, since a copied matrix would
  // share its elements.
  std::mt19937_64 next(seed);
  std::uniform_real_distribution<double> draw(-1.0, 1.0);
  Factor l;
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < i; ++j) l(i, j) = draw(next);
    // draw / 2 stays within ±0.5, so the diagonal stays within 1 … 2 and the substitution never
    // divides by a value near zero.
    l(i, i) = 1.5 + draw(next) / 2;
  }
  return l;
}

RightHandSide RandomRightHandSide(std::uint32_t seed) {
  std::mt19937_64 next(seed);
  std::uniform_real_distribution<double> draw(-1.0, 1.0);
  RightHandSide b;
  // Filling by flat index follows the stored 3 × 11 order, so the first 11 draws become column 0
  // of the view, the next 11 column 1.
  for (int i = 0; i < kRows * kColumns; ++i) b.data[i] = draw(next);
  return b;
}

Solution Solve(const Factor& l, const RightHandSide& b) {
  return Matrix::ForwardSubstitution<Matrix::RowMajor>(l, b);
}

TEST(matrix_test, a_new_matrix_is_zero_and_owns_its_storage) {
  const Factor l;
  EXPECT_EQ(l.storage.use_count(), 1);
  EXPECT_EQ(l.data, l.storage->data());
  // Comparing bits also rejects −0.0, which == would accept as zero.
  for (double value : *l.storage) EXPECT_TRUE(SameBits(value, 0.0));
}

TEST(matrix_test, a_matrix_from_values_holds_a_copy_in_storage_order) {
  double values[3 * 11];
  for (int i = 0; i < 33; ++i) values[i] = i + 0.5;
  const RightHandSide b(values);
  // Element 12 is overwritten after construction; b must still hold 12.5 there, which fails if the
  // matrix merely points at the caller's array.
  values[12] = -1;
  for (int i = 0; i < 33; ++i) EXPECT_EQ(b.data[i], i + 0.5) << i;
}

TEST(matrix_test, copies_share_one_storage_and_the_last_releases_it) {
  // A weak pointer does not add to use_count, so it can observe the release without delaying it.
  std::weak_ptr<Factor::Array> watch;
  {
    Factor original;
    original(3, 4) = 7;
    watch = original.storage;
    {
      const Factor copy = original;
      EXPECT_EQ(copy.data, original.data);
      EXPECT_EQ(original.storage.use_count(), 2);
      // The write comes after the copy was made and must show through it: copying a matrix never
      // separates the elements, not even on a later write.
      original(3, 5) = 8;
      EXPECT_EQ(copy(3, 5), 8);
    }
    EXPECT_EQ(original.storage.use_count(), 1);
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

struct ElementCase {
  int row;
  int column;
  int flat;
};

TEST(matrix_test, elements_sit_where_the_storage_order_and_the_view_say) {
  // Plain row-major storage, flat = 11·row + column: (10, 9) is 110 + 9 = 119.
  const ElementCase factor_cases[] = {
      {0, 0, 0}, {0, 10, 10}, {1, 0, 11}, {10, 9, 119}, {10, 10, 120}};
  for (const ElementCase& e : factor_cases) EXPECT_EQ(Factor::Index(e.row, e.column), e.flat);
  // The transposed 3 × 11 array: element (k, c) is stored element (c, k).
  const ElementCase view_cases[] = {{0, 0, 0}, {10, 0, 10}, {0, 1, 11}, {4, 2, 26}, {10, 2, 32}};
  for (const ElementCase& e : view_cases) EXPECT_EQ(RightHandSide::Index(e.row, e.column), e.flat);
  // The solution has the view's shape but not its layout: flat = 3·row + column, so (1, 0) is
  // element 3 here and element 1 in the view. Flat indices of the two must not be mixed.
  const ElementCase solution_cases[] = {{0, 2, 2}, {1, 0, 3}, {10, 2, 32}};
  for (const ElementCase& e : solution_cases) EXPECT_EQ(Solution::Index(e.row, e.column), e.flat);

  RightHandSide b;
  // Writing through operator() must land where Index says: 11·2 + 4 = 26.
  b(4, 2) = 5;
  EXPECT_EQ(b.data[26], 5);
}

TEST(matrix_test, an_identity_factor_returns_the_right_hand_side) {
  const RightHandSide b = RandomRightHandSide(1);
  const Solution x = Solve(IdentityFactor(), b);
  for (int i = 0; i < kRows; ++i) {
    // Bit equality is fair here: the off-diagonal products are zeros, subtracting them leaves the
    // nonzero draws unchanged, and dividing by 1 is exact.
    for (int c = 0; c < kColumns; ++c) EXPECT_TRUE(SameBits(x(i, c), b(i, c))) << i << "," << c;
  }
}

TEST(matrix_test, a_diagonal_factor_divides_each_row) {
  Factor l;
  RightHandSide b;
  for (int i = 0; i < kRows; ++i) {
    l(i, i) = i + 1;
    // Small integers keep each quotient exact, so EXPECT_EQ needs no tolerance: row 4, column 2 is
    // 15 / 5 = 3.
    for (int c = 0; c < kColumns; ++c) b(i, c) = (i + 1) * (c + 1);
  }
  const Solution x = Solve(l, b);
  for (int i = 0; i < kRows; ++i) {
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(x(i, c), c + 1) << i << "," << c;
  }
}

TEST(matrix_test, one_entry_below_the_diagonal_feeds_row_one) {
  Factor l;
  for (int i = 0; i < kRows; ++i) l(i, i) = 2;
  l(1, 0) = 1;
  RightHandSide b;
  const double row0[kColumns] = {2, 4, 6};
  const double row1[kColumns] = {3, 5, 7};
  for (int c = 0; c < kColumns; ++c) {
    b(0, c) = row0[c];
    b(1, c) = row1[c];
  }
  // Row 0 is halved to 1, 2, 3. Row 1 subtracts that before halving: (3 − 1)/2 = 1, (5 − 2)/2 =
  // 1.5, (7 − 3)/2 = 2. The rows below have a zero right-hand side and must come out as +0.0.
  const Solution x = Solve(l, b);
  const double expected0[kColumns] = {1, 2, 3};
  const double expected1[kColumns] = {1, 1.5, 2};
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_EQ(x(0, c), expected0[c]);
    EXPECT_EQ(x(1, c), expected1[c]);
    for (int i = 2; i < kRows; ++i) EXPECT_TRUE(SameBits(x(i, c), 0.0)) << i << "," << c;
  }
}

// The numerator of row 1 is one fused multiply-subtract: (1 + 2^-29) −
// (1 + 2^-30)² is exactly −2^-60, where a rounded product gives 0.
TEST(matrix_test, row_one_fuses_its_multiply_subtract) {
  // a² is 1 + 2^-29 + 2^-60, and the last term is far below a double's precision near 1. Rounding
  // the product therefore loses exactly the part that the fused operation keeps.
  const double a = 1 + std::ldexp(1.0, -30);
  Factor l = IdentityFactor();
  l(1, 0) = a;
  RightHandSide b;
  for (int c = 0; c < kColumns; ++c) {
    b(0, c) = a;
    b(1, c) = 1 + std::ldexp(1.0, -29);
  }
  const Solution x = Solve(l, b);
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_EQ(x(1, c), -std::ldexp(1.0, -60)) << c;
    for (int i = 2; i < kRows; ++i) EXPECT_TRUE(SameBits(x(i, c), 0.0)) << i << "," << c;
  }
}

// From row 2 on the sum starts with the rounded product of column 1, fuses
// column 0 into it and then columns 2 … i−1 in ascending order. Each case puts
// a = 1 + 2^-30 at (row, first) and −a at (row, second) with X(first) =
// X(second) = a: the product rounded first and the other fused give
// round(a²) − a² = −2^-60, so X(row) = 2^-60; the other order gives −2^-60,
// unfused products or exact arithmetic 0.
struct OrderCase {
  // The row whose sum is examined; both columns must be smaller than it, so that their solutions
  // exist when it is reached.
  int row;
  int first;   // the column whose product the order rounds
  int second;  // the column fused into it
};

TEST(matrix_test, later_rows_sum_their_products_in_a_fixed_order) {
  // Row 2 checks that column 1 comes before column 0. Rows 4 and 10 check the ascending order of
  // the later columns; their remaining products are zero and do not disturb the sum.
  const OrderCase cases[] = {{2, 1, 0}, {4, 2, 3}, {10, 8, 9}};
  const double a = 1 + std::ldexp(1.0, -30);
  for (const OrderCase& o : cases) {
    Factor l = IdentityFactor();
    l(o.row, o.first) = a;
    l(o.row, o.second) = -a;
    RightHandSide b;
    // Rows first and second have only their unit diagonal, so their solutions are exactly a, as
    // the traced numbers require.
    for (int c = 0; c < kColumns; ++c) b(o.first, c) = b(o.second, c) = a;
    const Solution x = Solve(l, b);
    for (int c = 0; c < kColumns; ++c)
      EXPECT_EQ(x(o.row, c), std::ldexp(1.0, -60)) << o.row << "," << c;
  }
}

TEST(matrix_test, the_upper_triangle_is_never_read) {
  const Factor lower = RandomLowerFactor(2);
  // Drawn again from the same seed instead of copied from lower: a copy would share storage, and
  // the garbage written below would land in both factors.
  Factor filled = RandomLowerFactor(2);
  std::mt19937_64 next(3);
  for (int i = 0; i < kRows; ++i) {
    // NaN betrays a read even where the element would be multiplied by zero; the other entries are
    // mostly huge values that would swamp the result.
    for (int j = i + 1; j < kRows; ++j)
      filled(i, j) = (i + j) % 3 == 0 ? kNaN : double(next()) - 1e19;
  }
  const RightHandSide b = RandomRightHandSide(4);
  const Solution expected = Solve(lower, b);
  const Solution x = Solve(filled, b);
  // The comparison covers the bits of all 33 stored elements, so even a change in rounding would
  // show.
  EXPECT_EQ(std::memcmp(x.data, expected.data, sizeof(Solution::Array)), 0);
}

TEST(matrix_test, the_solution_solves_the_system) {
  const Factor l = RandomLowerFactor(5);
  const RightHandSide b = RandomRightHandSide(6);
  const Solution x = Solve(l, b);
  for (int c = 0; c < kColumns; ++c) {
    for (int i = 0; i < kRows; ++i) {
      double product = 0;
      // Multiplies back with plain operations, summing only up to the diagonal; the rounding
      // differs from the solver's, hence a tolerance and not equality.
      for (int k = 0; k <= i; ++k) product += l(i, k) * x(k, c);
      EXPECT_NEAR(product, b(i, c), 1e-13) << i << "," << c;
    }
  }
}

TEST(matrix_test, columns_and_later_rows_are_independent) {
  const Factor l = RandomLowerFactor(7);
  const RightHandSide b = RandomRightHandSide(8);
  const Solution before = Solve(l, b);
  struct Change {
    int row;
    int column;
  };
  const Change changes[] = {{0, 1}, {5, 0}, {10, 2}};
  for (const Change& change : changes) {
    // A fresh draw, because a copy of b would share its storage and each change would carry over
    // into the next case.
    RightHandSide changed = RandomRightHandSide(8);
    changed(change.row, change.column) += 0.25;
    const Solution after = Solve(l, changed);
    for (int i = 0; i < kRows; ++i) {
      for (int c = 0; c < kColumns; ++c) {
        // A changed element can reach only its own column, from its row downwards. For {5, 0} that
        // leaves rows 0 … 4 of column 0 and the whole of columns 1 and 2 bit for bit the same.
        const bool may_change = c == change.column && i >= change.row;
        if (!may_change) {
          EXPECT_TRUE(SameBits(after(i, c), before(i, c))) << i << "," << c;
        }
      }
    }
    // Without this the loop above would also pass if the change had no effect at all.
    EXPECT_FALSE(SameBits(after(change.row, change.column), before(change.row, change.column)));
  }
}

TEST(matrix_test, the_arguments_are_neither_written_nor_shared) {
  const Factor l = RandomLowerFactor(9);
  const RightHandSide b = RandomRightHandSide(10);
  // The arrays themselves are copied out; a copied matrix would share the storage and be compared
  // with itself.
  Factor::Array l_before = *l.storage;
  RightHandSide::Array b_before = *b.storage;
  const Solution x = Solve(l, b);
  // A count of 1 on each shows that the solver kept no reference to its arguments and that the
  // solution has storage of its own.
  EXPECT_EQ(l.storage.use_count(), 1);
  EXPECT_EQ(b.storage.use_count(), 1);
  EXPECT_EQ(x.storage.use_count(), 1);
  EXPECT_EQ(std::memcmp(l_before.data(), l.data, sizeof l_before), 0);
  EXPECT_EQ(std::memcmp(b_before.data(), b.data, sizeof b_before), 0);
}

TEST(matrix_test, a_zero_on_the_diagonal_spreads_through_its_column) {
  Factor l = IdentityFactor();
  l(4, 4) = 0;
  RightHandSide b;
  for (int i = 0; i < kRows; ++i) b(i, 0) = 1;
  b(4, 1) = 0;  // 0/0 in column 1
  // The solver does not reject a zero pivot; the division runs and IEEE arithmetic carries the
  // result on. Row 4 of column 0 is 1/0, infinity. Each later row multiplies it by a zero entry of
  // the factor, and 0·∞ is NaN. Row 3 is solved earlier and stays 1.
  const Solution x = Solve(l, b);
  EXPECT_EQ(x(3, 0), 1);
  EXPECT_TRUE(std::isinf(x(4, 0)));
  EXPECT_TRUE(std::isnan(x(4, 1)));
  for (int i = 5; i < kRows; ++i) EXPECT_TRUE(std::isnan(x(i, 0))) << i;
}

}  // namespace
