#pragma once
// 32-bit arithmetic that stops at the ends of the range instead of wrapping: a counter at its
// limit stays there (signed overflow would be undefined behaviour).
#include <climits>

namespace Saturating {

inline int Add(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int Sub(int a, int b) {
    int difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT_MAX : INT_MIN;
}

inline int Mul(int a, int b) {
    int product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
}

}  // namespace Saturating
