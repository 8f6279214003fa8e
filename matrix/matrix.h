#ifndef MATRIX_MATRIX_H_
#define MATRIX_MATRIX_H_

#include <array>
#include <cmath>
#include <memory>

// A small fixed-size dense matrix in the CRTP form: the shape lives in the
// type, the elements in one reference-counted array that copies share.
namespace Matrix {

enum StorageOrder { RowMajor = 1 };

// The base only knows the derived type; algorithms take their arguments as
// MatrixBase<Derived> and reach data and shape through derived().
template <typename Derived>
class MatrixBase {
 public:
  const Derived& derived() const { return static_cast<const Derived&>(*this); }
  Derived& derived() { return static_cast<Derived&>(*this); }

  static constexpr int rows() { return Derived::rows(); }
  static constexpr int cols() { return Derived::cols(); }
};

// R × C elements stored in Order. With Transposed the matrix is the stored
// array seen with rows and columns swapped: C × R, element (i, j) being the
// stored element (j, i).
template <typename T, int R, int C, StorageOrder Order = RowMajor, bool Transposed = false>
class Matrix : public MatrixBase<Matrix<T, R, C, Order, Transposed>> {
  static_assert(Order == RowMajor, "only row-major storage is provided");

 public:
  using Array = std::array<T, R * C>;

  // A new zero matrix: make_shared places the elements and the reference
  // count in one allocation, and value-initialisation zeroes the elements.
  Matrix() : storage(std::make_shared<Array>()), data(storage->data()) {}

  // A new matrix holding a copy of R·C values given in storage order.
  explicit Matrix(const T (&values)[R * C]) : Matrix() {
    for (int i = 0; i < R * C; ++i) data[i] = values[i];
  }

  static constexpr int rows() { return Transposed ? C : R; }
  static constexpr int cols() { return Transposed ? R : C; }

  // Flat position of element (i, j) of the matrix as its users see it.
  static constexpr int Index(int i, int j) { return Transposed ? j * C + i : i * C + j; }

  T operator()(int i, int j) const { return data[Index(i, j)]; }
  T& operator()(int i, int j) { return data[Index(i, j)]; }

  std::shared_ptr<Array> storage;
  T* data;
};

// Solves L·X = B for lower-triangular L by forward substitution, column by
// column, into the caller's x, which must not share storage with L or B. The
// order of operations is fixed because it decides the last bits: row 1's
// numerator is one fused multiply-subtract; from row 2 on the sum starts with
// the rounded product of column 1, adds column 0 and then columns 2 … i−1
// with fused multiply-adds, and the subtraction and the division are rounded
// on their own. Only the lower triangle of L is read; there is no pivoting
// and no test of the diagonal.
//
// It is always inlined so that a caller compiled for a machine with fused
// multiply-add gets each std::fma as one instruction rather than a call. It
// neither allocates nor throws, so a kernel built in two clones can run it on
// storage its caller made.
template <typename Lhs, typename Rhs, typename T, StorageOrder Order>
inline __attribute__((always_inline)) void ForwardSubstituteInto(
    const MatrixBase<Lhs>& lhs, const MatrixBase<Rhs>& rhs,
    Matrix<T, Rhs::rows(), Rhs::cols(), Order, false>& x) noexcept {
  constexpr int n = Rhs::rows();
  constexpr int m = Rhs::cols();
  static_assert(Lhs::rows() == n && Lhs::cols() == n, "L must be square with B's row count");

  const Lhs& l = lhs.derived();
  const Rhs& b = rhs.derived();
#pragma GCC unroll 4
  for (int c = 0; c < m; ++c) {
    x(0, c) = b(0, c) / l(0, 0);
    if constexpr (n > 1) x(1, c) = std::fma(-l(1, 0), x(0, c), b(1, c)) / l(1, 1);
#pragma GCC unroll 16
    for (int i = 2; i < n; ++i) {
      T sum = l(i, 1) * x(1, c);
      sum = std::fma(l(i, 0), x(0, c), sum);
#pragma GCC unroll 16
      for (int k = 2; k < i; ++k) sum = std::fma(l(i, k), x(k, c), sum);
      x(i, c) = (b(i, c) - sum) / l(i, i);
    }
  }
}

// X = L⁻¹·B as a new matrix (its one allocation) by ForwardSubstituteInto.
template <StorageOrder Order, typename Lhs, typename Rhs, typename T = double>
inline Matrix<T, Rhs::rows(), Rhs::cols(), Order, false> ForwardSubstitution(
    const MatrixBase<Lhs>& lhs, const MatrixBase<Rhs>& rhs) {
  Matrix<T, Rhs::rows(), Rhs::cols(), Order, false> x;
  ForwardSubstituteInto(lhs, rhs, x);
  return x;
}

}  // namespace Matrix

#endif  // MATRIX_MATRIX_H_
