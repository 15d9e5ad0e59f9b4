#pragma once

#include <cstdint>

namespace bilvor {

// Arithmetic of the engine. Every result that the 64-bit integer or the double cannot hold, and
// every operation without a value (division by zero, logarithm of a negative number ...), fails
// with an EExpression instead of wrapping around or yielding infinities.

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b);
std::int64_t CheckedSubtract(std::int64_t a, std::int64_t b);
std::int64_t CheckedMultiply(std::int64_t a, std::int64_t b);
std::int64_t CheckedNegate(std::int64_t a);
// Quotient truncated toward zero.
std::int64_t IntegerDivide(std::int64_t a, std::int64_t b);
// Remainder with the sign of the dividend.
std::int64_t IntegerModulo(std::int64_t a, std::int64_t b);
// Logical shifts by the low byte of the count; counts of 64 and more shift everything out.
std::int64_t ShiftLeft(std::int64_t value, std::int64_t count);
std::int64_t ShiftRight(std::int64_t value, std::int64_t count);

// A finite double, or the error that an infinite or undefined result stands for.
double CheckedFloat(double value);
double FloatDivide(double a, double b);
// base raised to exponent: a negative base only with a whole exponent, zero only with a positive one.
double Power(double base, double exponent);
double NaturalLogarithm(double value);
double SquareRoot(double value);
// The double truncated or rounded to a 64-bit integer; out of range is an invalid operation.
std::int64_t TruncateToInteger(double value);
// Exact halves go to the even neighbour.
std::int64_t RoundHalfEven(double value);

} // namespace bilvor
