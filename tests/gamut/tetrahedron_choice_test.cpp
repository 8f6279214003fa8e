#include "gamut/tetrahedron_choice.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using gamut::ChooseTetrahedron;
using gamut::kNoTetrahedron;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ChoiceCase {
  double f_r, f_g, f_b;
  int row;  // 1 … 6 in the order the rows are tried, 0 for none
};

const ChoiceCase kChoiceCases[] = {
    // One row for each strict order.
    {0.7, 0.5, 0.2, 1},
    {0.7, 0.2, 0.5, 2},
    {0.5, 0.2, 0.7, 3},
    {0.5, 0.7, 0.2, 4},
    {0.2, 0.7, 0.5, 5},
    {0.2, 0.5, 0.7, 6},
    // Ties take the first row that holds.
    {0.3, 0.3, 0.3, 1},
    {0.0, 0.0, 0.0, 1},
    {0.5, 0.5, 0.2, 1},
    {0.5, 0.2, 0.2, 1},
    {0.5, 0.2, 0.5, 2},
    {0.2, 0.2, 0.5, 3},
    {0.2, 0.5, 0.2, 4},
    {0.2, 0.5, 0.5, 5},
    {-0.0, 0.0, 0.0, 1},
    // Outside the grid fractions leave 0 … 1 but still order.
    {1.25, 0.5, -0.5, 1},
    {-0.0625, 2.0, 0.0, 5},
    {1e300, 0.0, -1e300, 1},
    // A NaN fraction leaves no row.
    {kNaN, 0.5, 0.2, 0},
    {0.5, kNaN, 0.2, 0},
    {0.5, 0.2, kNaN, 0},
    {kNaN, kNaN, kNaN, 0},
};

TEST(tetrahedron_choice_test, first_row_whose_order_holds) {
  for (const ChoiceCase& c : kChoiceCases) {
    const int expected = c.row == 0 ? kNoTetrahedron : c.row - 1;
    EXPECT_EQ(ChooseTetrahedron(c.f_r - c.f_g, c.f_r - c.f_b, c.f_g - c.f_b), expected)
        << c.f_r << ", " << c.f_g << ", " << c.f_b;
    // Any positive multiple of the differences gives the same choice.
    EXPECT_EQ(
        ChooseTetrahedron(3.0 * (c.f_r - c.f_g), 0.5 * (c.f_r - c.f_b), 7.0 * (c.f_g - c.f_b)),
        expected);
  }
}

}  // namespace
