/*
 * Checks saturating integer addition, subtraction and multiplication against a table of expected
 * results.
 */
#include <gtest/gtest.h>

#include "Platform/Math/Saturating.h"

namespace {

// INT_MAX / 2 + 1 is 2^30, and doubled it is one past INT_MAX, so it clamps. By contrast, -1 -
// INT_MIN is exactly INT_MAX and needs no clamping.
TEST(Saturating, StopsAtTheEndsOfTheRangeAndIsExactInside) {
    const struct {
        int (*op)(int, int);
        int a, b, result;
    } cases[] = {
        {Saturating::Add, 2, 3, 5},
        {Saturating::Add, INT_MAX, 1, INT_MAX},
        {Saturating::Add, INT_MIN, -1, INT_MIN},
        {Saturating::Add, INT_MAX, INT_MIN, -1},
        {Saturating::Sub, 2, 3, -1},
        {Saturating::Sub, INT_MIN, 1, INT_MIN},
        {Saturating::Sub, INT_MAX, -1, INT_MAX},
        {Saturating::Sub, 0, INT_MIN, INT_MAX},
        {Saturating::Sub, -1, INT_MIN, INT_MAX},
        {Saturating::Mul, -4, 50, -200},
        {Saturating::Mul, INT_MAX / 2 + 1, 2, INT_MAX},
        {Saturating::Mul, INT_MIN, -1, INT_MAX},
        {Saturating::Mul, INT_MIN / 2 - 1, 2, INT_MIN},
        {Saturating::Mul, 50, INT_MIN / 10, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.result) << c.a << ", " << c.b;
}

}  // namespace
