/*
 * Tests PrintedAmount, which turns a cell's shown amount text into printed text under a
 * TAmountPrinting set of options and a format number. It also tests the ThousandsText and
 * WholeZlotyText conversions, which leave text they cannot read unchanged.
 */
#include "editor/output/PrintAmounts.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

struct TAmountCase {
    const char* Shown;
    int Format;
    TAmountPrinting Printing;
    const char* Printed;
};

constexpr TAmountPrinting kPlain{};
constexpr TAmountPrinting kAccounting{true, false, false, true};
constexpr TAmountPrinting kWholeAccounting{true, false, true, true};
constexpr TAmountPrinting kThousands{true, true, false, false};
constexpr TAmountPrinting kWhole{true, false, true, false};
constexpr TAmountPrinting kUnits{false, false, false, false};

TEST(PrintAmounts, PrintedTextFollowsTheAmountOptions) {
    // kThousands divides by 1000 and rounds halves to even: 15,00 and 25,00 give 0,02, while 35,00
    // gives 0,04. Format 2 is not divided, and kWhole rounds halves away from zero. The accounting
    // forms print zero, or under 0,50 when whole, as a dash with two blanks.
    const TAmountCase cases[] = {
        {"1234567,8", 1, kPlain, "1 234 567,8"},
        {"1234567", 1, kPlain, "1 234 567,00"},
        {"", 1, kPlain, "0,00"},
        {"-", 1, kPlain, "-"},
        {"\u2013", 1, kPlain, "\u2013"},
        {"-", 2, kPlain, "-,00"},
        {"-123456,78", 1, kPlain, "-123 456,78"},
        {"", 1, kAccounting, "\u2013  "},
        {"0,00", 1, kAccounting, "\u2013  "},
        {"0,49", 1, kWholeAccounting, "\u2013  "},
        {"0,50", 1, kWholeAccounting, "1"},
        {"1234,56", 1, kThousands, "1,23"},
        {"999999,99", 1, kThousands, "1 000,00"},
        {"-5,00", 1, kThousands, "0,00"},
        {"15,00", 1, kThousands, "0,02"},
        {"25,00", 1, kThousands, "0,02"},
        {"35,00", 1, kThousands, "0,04"},
        {"1234,56", 2, kThousands, "1 234,56"},
        {"12,49", 1, kWhole, "12"},
        {"12,50", 1, kWhole, "13"},
        {"-12,75", 1, kWhole, "-13"},
        {"1234567,50", 2, kWhole, "1 234 568"},
        {"", 1, kUnits, "0"},
        {"1234", 1, kUnits, "1 234"},
        {"###", 1, kUnits, "###"},
    };
    for (const TAmountCase& c : cases)
        EXPECT_EQ(PrintedAmount(c.Shown, c.Format, c.Printing), c.Printed)
            << c.Shown << " format " << c.Format;
}

TEST(PrintAmounts, ConversionsLeaveOtherTextsAlone) {
    // Only text with exactly two decimals is converted, so 12,5, 12,345 and 1 234 stay as they
    // are.
    for (const char* text : {"12,5", "abc", "1 234", "", "–", "12,345"}) {
        EXPECT_EQ(ThousandsText(text), text);
        EXPECT_EQ(WholeZlotyText(text), text);
    }
    // Grouping blanks are read on input, and the rounded result comes back without them.
    EXPECT_EQ(WholeZlotyText("1 234,50"), "1235");
}

} // namespace
} // namespace bilvor
