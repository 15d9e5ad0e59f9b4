/*
 * Wraps 64-bit integer and double operations so that every result either fits or throws
 * EExpression with one of a few fixed messages. Integer addition, subtraction and multiplication
 * rely on the compiler's overflow-checking builtins; division and modulo screen out a zero divisor
 * and the one quotient that cannot fit. Floating results pass through CheckedFloat, and zero or
 * negative operands are tested before the library call, so each case gets its own message.
 * Conversions back to integers all end in TruncateToInteger, which bounds the value by 2^63.
 */
#include "editor/formula/Arithmetic.h"

#include "editor/formula/EExpression.h"

#include <cmath>
#include <limits>

namespace bilvor {

namespace {

// Shared throwers, so that every operation reporting the same case uses identical text.
[[noreturn]] void FailOverflow() {
    throw EExpression("Integer overflow");
}
[[noreturn]] void FailDivisionByZero() {
    throw EExpression("Division by zero");
}
[[noreturn]] void FailInvalidOperation() {
    throw EExpression("Invalid floating point operation");
}
[[noreturn]] void FailFloatDivisionByZero() {
    throw EExpression("Floating point division by zero");
}

// Only the low 8 bits of a shift count are used: 65 gives 65 and shifts everything out (0), 257
// gives 1, and -1 gives 255 (0).
constexpr int kShiftCountMask = 0xFF;
constexpr int kBits = 64;
// 2^63: the first double that no longer fits a signed 64-bit integer.
constexpr double kIntegerLimit = 9223372036854775808.0;

} // namespace

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    if (__builtin_add_overflow(a, b, &result))
        FailOverflow();
    return result;
}

std::int64_t CheckedSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    if (__builtin_sub_overflow(a, b, &result))
        FailOverflow();
    return result;
}

std::int64_t CheckedMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    if (__builtin_mul_overflow(a, b, &result))
        FailOverflow();
    return result;
}

std::int64_t CheckedNegate(std::int64_t a) {
    // Negating as 0 - a makes the smallest value, whose negation has no 64-bit form, report
    // overflow.
    return CheckedSubtract(0, a);
}

std::int64_t IntegerDivide(std::int64_t a, std::int64_t b) {
    if (b == 0)
        FailDivisionByZero();
    // The minimum divided by -1 is 2^63, one beyond the largest value; the hardware division would
    // trap.
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
        FailOverflow();
    return a / b;
}

std::int64_t IntegerModulo(std::int64_t a, std::int64_t b) {
    if (b == 0)
        FailDivisionByZero();
    // The remainder of anything by -1 is 0; computing it for the smallest value would trap.
    if (b == -1)
        return 0;
    return a % b;
}

std::int64_t ShiftLeft(std::int64_t value, std::int64_t count) {
    const int bits = static_cast<int>(count & kShiftCountMask);
    if (bits >= kBits)
        return 0;
    // Going through uint64 makes shifting a negative value defined and keeps the right shift
    // logical: -1 shifted right by 1 gives the largest positive value, not -1.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << bits);
}

std::int64_t ShiftRight(std::int64_t value, std::int64_t count) {
    const int bits = static_cast<int>(count & kShiftCountMask);
    if (bits >= kBits)
        return 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) >> bits);
}

double CheckedFloat(double value) {
    // NaN counts as an invalid operation and either infinity as an overflow.
    if (std::isnan(value))
        FailInvalidOperation();
    if (std::isinf(value))
        throw EExpression("Floating point overflow");
    return value;
}

double FloatDivide(double a, double b) {
    // 0/0 and NaN/0 have no value at all; any other dividend over zero, the -0.0 divisor included,
    // is a division by zero.
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            FailInvalidOperation();
        FailFloatDivisionByZero();
    }
    return CheckedFloat(a / b);
}

double Power(double base, double exponent) {
    // 0^2 gives 0; 0^0 and 0^NaN are invalid; a negative exponent such as 0^-1 would divide by
    // zero.
    if (base == 0) {
        if (exponent > 0)
            return 0;
        if (exponent == 0 || std::isnan(exponent))
            FailInvalidOperation();
        FailFloatDivisionByZero();
    }
    // (-8)^0.5 is refused here rather than left to pow, which yields NaN; a NaN exponent also
    // fails this test, since trunc(NaN) never equals NaN.
    if (base < 0 && std::trunc(exponent) != exponent)
        FailInvalidOperation();
    return CheckedFloat(std::pow(base, exponent));
}

double NaturalLogarithm(double value) {
    // log(0) would be minus infinity, so it is reported as a division by zero.
    if (value == 0)
        FailFloatDivisionByZero();
    if (value < 0)
        FailInvalidOperation();
    return CheckedFloat(std::log(value));
}

double SquareRoot(double value) {
    if (value < 0)
        FailInvalidOperation();
    return CheckedFloat(std::sqrt(value));
}

std::int64_t TruncateToInteger(double value) {
    const double whole = std::trunc(value);
    // The negated comparison also catches NaN, because every comparison with NaN is false; -2^63
    // itself is the exact 64-bit minimum and is allowed.
    if (!(whole >= -kIntegerLimit && whole < kIntegerLimit))
        FailInvalidOperation();
    return static_cast<std::int64_t>(whole);
}

std::int64_t RoundHalfEven(double value) {
    // Floor-based: 2.5 has floor 2 and fraction 0.5, and 2 is even, so it stays 2; 3.5 goes to 4;
    // -2.5 has floor -3, fmod(-3, 2) is -1, so it goes to -2. A NaN input fails in
    // TruncateToInteger.
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2) != 0))
        rounded = below + 1;
    return TruncateToInteger(rounded);
}

} // namespace bilvor
