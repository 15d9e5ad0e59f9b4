/*
 * Tests how amounts are read from typed text and shown in cells. A cell's value text holds whole
 * hundredths. With the grosze flag on, the value is shown with two decimals after a comma; with it
 * off, it is rounded to whole units. CanonicalAmount goes the other way: it turns typed text into
 * both a shown text and a value text. ReadAmount also says why a text was refused.
 */
#include "editor/formula/NumberDisplay.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Halves round away from zero in both signs, so 2.5 gives 3 and -2.5 gives -3. -0.4 gives a zero.
TEST(NumberDisplayTest, RoundsHalvesAwayFromZero) {
    const std::pair<double, double> cases[] = {
        {2.5, 3}, {-2.5, -3}, {-1.7, -2}, {1.49, 1}, {0.5, 1}, {-0.4, 0}, {1234.5, 1235},
    };
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(RoundToWholeUnits(x), rounded) << x;
}

// The comma is the only decimal mark here. A point or an inner grouping space refuses the text,
// while outer spaces and an E exponent are accepted.
TEST(NumberDisplayTest, ReadsNumbersWithTheDecimalComma) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"123456", 123456},
        {"-12,5", -12.5},
        {" 7 ", 7},
        {"1,5E-7", 1.5e-7},
        {"12.5", std::nullopt},
        {"", std::nullopt},
        {"###", std::nullopt},
        {"\xE2\x80\x93", std::nullopt},
        {"1 000", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseLocalNumber(text), value) << text;
}

// Without grosze, the value is divided by 100 and then rounded: -40 is -0,40, which is shown as
// "0" with no sign. Leading zeros, a leading space and "-0" are accepted. Text that is not digits
// gives no shown text.
TEST(NumberDisplayTest, ShowsStoredHundredths) {
    struct TCase {
        const char* Val;
        bool Grosze;
        std::optional<std::string> Shown;
    };
    const TCase cases[] = {
        {"123456", true, "1234,56"},
        {"-123450", true, "-1234,50"},
        {"0", true, "0,00"},
        {"5", true, "0,05"},
        {"-5", true, "-0,05"},
        {"12345678901234", true, "123456789012,34"},
        {"123456", false, "1235"},
        {"-123450", false, "-1235"},
        {"-40", false, "0"},
        {"-0", true, "0,00"},
        {"007", true, "0,07"},
        {"999999999999999", true, "9999999999999,99"},
        {"1000000000000000", true, "10000000000000,00"},
        {"9000000000000001", true, std::nullopt},
        {" 250", true, "2,50"},
        {"###", true, std::nullopt},
        {"2023 r.", false, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AmountShownText(c.Val, c.Grosze), c.Shown) << c.Val << (c.Grosze ? " grosze" : " units");
}

// Typed text may group thousands with a space, a no-break space, a narrow no-break space or
// points. Some cases show how a point is read: in 1234.56 a single point before two digits is
// decimal, while in 1.234,56 and 1.234.567 the points group digits. Rounding works on the decimal
// digits: 1,005 gives 1,01, although 1.005 as a double lies just below the half. A result of zero
// loses its sign, and empty text means zero.
TEST(NumberDisplayTest, TypedAmountsBecomeCanonical) {
    struct TCase {
        const char* Shown;
        bool Grosze;
        std::optional<TCanonicalAmount> Amount;
    };
    // Builds the expected pair of shown text and value text, in that order.
    auto amount = [](const char* shown, const char* val) { return TCanonicalAmount{shown, val}; };
    const TCase cases[] = {
        {"1234.56", true, amount("1234,56", "123456")},
        // Halves go away from zero, as every other rounding of the program does.
        {"1234,5", false, amount("1235", "123500")},
        {"2,5", false, amount("3", "300")},
        {"3,5", false, amount("4", "400")},
        {"-2,5", false, amount("-3", "-300")},
        {"1500,5", false, amount("1501", "150100")},
        {"1500,49", false, amount("1500", "150000")},
        {"0,125", true, amount("0,13", "13")},
        {"-0,125", true, amount("-0,13", "-13")},
        {"1,005", true, amount("1,01", "101")},
        {"1 234,5", true, amount("1234,50", "123450")},
        {"1\xC2\xA0"
         "234",
         true, amount("1234,00", "123400")}, // no-break space
        {"", true, amount("0,00", "0")},
        {"", false, amount("0", "0")},
        {"-0,004", true, amount("0,00", "0")},
        {"-7", true, amount("-7,00", "-700")},
        {"+7", true, amount("7,00", "700")},
        {",5", true, amount("0,50", "50")},
        // The usual Polish ways of writing an amount.
        {"1 234,56", true, amount("1234,56", "123456")},
        {"1.234,56", true, amount("1234,56", "123456")},
        {"-1 234,56", true, amount("-1234,56", "-123456")},
        {"-1\xC2\xA0"
         "234,56",
         true, amount("-1234,56", "-123456")},
        {"1\xE2\x80\xAF"
         "234,56",
         true, amount("1234,56", "123456")}, // narrow no-break space
        {"1.234.567", false, amount("1234567", "123456700")},
        {"1.234.567,891", true, amount("1234567,89", "123456789")},
        {"0009999999999999,99", true, amount("9999999999999,99", "999999999999999")},
        {"-9 999 999 999 999,99", true, amount("-9999999999999,99", "-999999999999999")},
        {"9999999999999,49", false, amount("9999999999999", "999999999999900")},
        // Texts already as number display shows them stay as they are.
        {"1234,56", true, amount("1234,56", "123456")},
        {"-1234,05", true, amount("-1234,05", "-123405")},
        {"0,00", true, amount("0,00", "0")},
        {"-0,00", true, amount("0,00", "0")},
        {"0,07", true, amount("0,07", "7")},
        {"-0,07", true, amount("-0,07", "-7")},
        {"01,00", true, amount("1,00", "100")},
        {"9999999999999,99", true, amount("9999999999999,99", "999999999999999")},
        {"10000000000000,00", true, std::nullopt},
        {"1234", false, amount("1234", "123400")},
        {"-1234", false, amount("-1234", "-123400")},
        {"0", false, amount("0", "0")},
        {"-0", false, amount("0", "0")},
        {"12,34", false, amount("12", "1200")},
        {"1234", true, amount("1234,00", "123400")},
        {"1234,5", true, amount("1234,50", "123450")},
        {"1.234,5.6", true, std::nullopt},
        {"abc", true, std::nullopt},
        {"\xE2\x80\x93", true, std::nullopt},
    };
    for (const TCase& c : cases) {
        const std::optional<TCanonicalAmount> actual = CanonicalAmount(c.Shown, c.Grosze);
        ASSERT_EQ(actual.has_value(), c.Amount.has_value()) << c.Shown;
        if (actual) {
            EXPECT_EQ(actual->Shown, c.Amount->Shown) << c.Shown;
            EXPECT_EQ(actual->Val, c.Amount->Val) << c.Shown;
        }
    }
}

// The range is checked after rounding: 9999999999999,995 with grosze rounds up to
// 10000000000000,00, which is refused like 14 whole digits. Text starting with "=" after spaces is
// a formula. Mixed marks, letters, an exponent or a lone sign or comma make the text not an
// amount.
TEST(NumberDisplayTest, SaysWhyATextIsNotAnAmountACellCanHold) {
    struct TCase {
        const char* Text;
        bool Grosze;
        EAmountProblem Problem;
    };
    const TCase cases[] = {
        {"abc", true, EAmountProblem::NotAnAmount},
        {"12O0", true, EAmountProblem::NotAnAmount},
        {"1e5", true, EAmountProblem::NotAnAmount},
        {"1,234.56", true, EAmountProblem::NotAnAmount},
        {"1.23,45", true, EAmountProblem::NotAnAmount},
        {"1234.567.8", true, EAmountProblem::NotAnAmount},
        {"1,2,3", true, EAmountProblem::NotAnAmount},
        {"--5", true, EAmountProblem::NotAnAmount},
        {"-", true, EAmountProblem::NotAnAmount},
        {",", true, EAmountProblem::NotAnAmount},
        {"12 zł", true, EAmountProblem::NotAnAmount},
        {"=100+200", true, EAmountProblem::Formula},
        {" =RANGE('Bilans!C5')", false, EAmountProblem::Formula},
        {"12345678901234", true, EAmountProblem::OutOfRange},
        {"-12 345 678 901 234", false, EAmountProblem::OutOfRange},
        {"9999999999999,995", true, EAmountProblem::OutOfRange},
        {"9999999999999,5", false, EAmountProblem::OutOfRange},
        {"123456789012345678901234567890", true, EAmountProblem::OutOfRange},
    };
    for (const TCase& c : cases) {
        const TAmountReading reading = ReadAmount(c.Text, c.Grosze);
        EXPECT_FALSE(reading.Amount.has_value()) << c.Text;
        EXPECT_EQ(reading.Problem, c.Problem) << c.Text;
    }
    // A grouped amount that can be read reports no problem.
    EXPECT_EQ(ReadAmount("1 234,56", true).Problem, EAmountProblem::None);
}

// The short zero text is what follows the integer part: ",00" with grosze, and nothing without.
TEST(NumberDisplayTest, ZeroTexts) {
    EXPECT_EQ(ZeroText(true), "0,00");
    EXPECT_EQ(ZeroTextShort(true), ",00");
    EXPECT_EQ(ZeroText(false), "0");
    EXPECT_EQ(ZeroTextShort(false), "");
}

} // namespace
} // namespace bilvor
