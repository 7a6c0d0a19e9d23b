// Rectangles by their place and size: an edge past the range of int stops at
// its end instead of wrapping round to the other side.
#include "Types.h"

#include "CaseName.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The expected edges are left, top, right, bottom: 84, 52 with size 96 by 134 gives right 84 + 96
// = 180 and bottom 52 + 134 = 186.
struct BoundsCase {
    const char* name;
    int left, top, width, height;
    TRect bounds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundsCase; without it a failure would print the struct's raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, GivesTheEdges) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(Bounds(c.left, c.top, c.width, c.height), c.bounds);
}

// Cases sit on both sides of a limit: INT_MAX - 96 plus 96 reaches INT_MAX exactly, while INT_MAX
// - 95 plus 96 would pass it by one and must give INT_MAX too. A negative size is not swapped
// round: 45 - 10 leaves right at 35.
INSTANTIATE_TEST_SUITE_P(
    Places, BoundsTest,
    testing::Values(
        BoundsCase{"Ordinary", 84, 52, 96, 134, {84, 52, 180, 186}},
        BoundsCase{"NoSize", 45, 45, 0, 0, {45, 45, 45, 45}},
        BoundsCase{"NegativeSize", 45, 45, -10, -20, {45, 45, 35, 25}},
        BoundsCase{
            "RightAtTheLargestInteger", INT_MAX - 96, 0, 96, 1, {INT_MAX - 96, 0, INT_MAX, 1}},
        BoundsCase{
            "RightOnePastTheLargestInteger", INT_MAX - 95, 0, 96, 1, {INT_MAX - 95, 0, INT_MAX, 1}},
        BoundsCase{
            "BottomFarPastTheLargestInteger", 0, INT_MAX, 1, INT_MAX, {0, INT_MAX, 1, INT_MAX}},
        BoundsCase{"LeftAtTheSmallestInteger", INT_MIN, 0, 96, 1, {INT_MIN, 0, INT_MIN + 96, 1}},
        BoundsCase{"RightOnePastTheSmallestInteger",
                   INT_MIN,
                   INT_MIN,
                   -1,
                   INT_MIN,
                   {INT_MIN, INT_MIN, INT_MIN, INT_MIN}}),
    CaseName());

} // namespace
