/*
 * Tests the number texts of the formula engine. FloatText writes doubles with a decimal comma,
 * rounded to 15 significant digits. IntegerText writes 64-bit integers in full. ParseFloatText
 * reads decimal-point texts strictly.
 */
#include "editor/formula/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bilvor {
namespace {

// Plain notation is used from 1E-5 up to below 1E15, and exponent form outside that range, with no
// plus sign or leading zeros in the exponent. Rounding to 15 digits comes before the choice, so
// 999999999999999.9 becomes 1E15. 0.1+0.2 shows as 0,3. -0 shows as "0".
TEST(NumberText, FloatsInTheGeneralFormatWithTheDecimalComma) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1,5"},
        {12.5, "12,5"},
        {100, "100"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {1e-5, "0,00001"},
        {1.5e-5, "0,000015"},
        {1e-6, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {-1e-300, "-1E-300"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {1234567890123456, "1,23456789012346E15"},
        {999999999999999.9, "1E15"},
        {std::numeric_limits<double>::max(), "1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.Value), c.Text) << c.Value;
}

// The lowest int64 must print in full, because its magnitude cannot be held as a positive int64.
TEST(NumberText, Integers) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-5), "-5");
    EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

// Overflow gives no value, while underflow gives 0. There must be no surrounding spaces, comma,
// inf, nan or hex prefix, and a digit is needed on at least one side of the point. An exponent
// needs digits after its optional sign.
TEST(NumberText, DecimalTextsWithAPoint) {
    const struct {
        const char* Text;
        std::optional<double> Value;
    } cases[] = {
        {"1.5", 1.5},
        {"-2e3", -2000},
        {"+1", 1},
        {".5", 0.5},
        {"5.", 5},
        {"1E-2", 0.01},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"100000000000000000000000000000000000000e300", std::nullopt},
        {"1e-400", 0.0},
        {"0.00000000000000000000000000001e-300", 0.0},
        {"0e999999999999", 0.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFloatText(c.Text), c.Value) << c.Text;
}

} // namespace
} // namespace bilvor
