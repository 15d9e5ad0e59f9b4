/*
 * Table-driven checks of two cell-text helpers. GroupThousands puts a blank between each group of
 * three digits in the whole part of an amount. SplitNumbering separates a leading item label from
 * the rest of an indented line.
 */
#include "editor/output/CellText.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(CellText, AmountsAreGroupedInThrees) {
    // Each pair is the input, then the expected output. The last six pass through unchanged: empty
    // text, filler marks, a dash, an amount already grouped, digits broken by a letter, and a
    // comma with no decimals after it.
    const std::pair<const char*, const char*> cases[] = {
        {"99999999999,99", "99 999 999 999,99"},
        {"-123456,78", "-123 456,78"},
        {"1234567", "1 234 567"},
        {"1234", "1 234"},
        {"-1234", "-1 234"},
        {"123", "123"},
        {"-123,45", "-123,45"},
        {"999,99", "999,99"},
        {"1234,5", "1 234,5"},
        {"0,00", "0,00"},
        {"", ""},
        {"###", "###"},
        {"\u2013", "\u2013"},
        {"1 234,00", "1 234,00"},
        {"12a456", "12a456"},
        {"1234,", "1234,"},
    };
    // Streaming the input after the check makes a failing case name itself.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GroupThousands(text), expected) << text;
}

TEST(CellText, NumberingIsSplitOffIndentedTexts) {
    // A label is split off when it has at most five characters counting its closing full stop or
    // bracket, so "ąęść." and "XVII." qualify but "ąęśćź." and "XVIII." stay in the text. A hyphen
    // or en dash becomes an en dash label, and the surrounding blanks are trimmed.
    struct {
        const char* Text;
        TNumberedText Expected;
    } cases[] = {
        {"A. Aktywa trwałe", {"A.", "Aktywa trwałe"}},
        {"  II. Należności krótkoterminowe ", {"II.", "Należności krótkoterminowe"}},
        {"1) koszty", {"1)", "koszty"}},
        {"XVII. Zysk", {"XVII.", "Zysk"}},
        {"Ł) litera", {"Ł)", "litera"}},
        {"ąęść. pięć znaków", {"ąęść.", "pięć znaków"}},
        {"ąęśćź. sześć znaków", {"", "ąęśćź. sześć znaków"}},
        {"XVIII. za długi", {"", "XVIII. za długi"}},
        {"Suma aktywów", {"", "Suma aktywów"}},
        {"Razem", {"", "Razem"}},
        {"-", {"\u2013", ""}},
        {"\u2013", {"\u2013", ""}},
        {"- pozostałe", {"\u2013", "pozostałe"}},
        {"\u2013 pozostałe", {"\u2013", "pozostałe"}},
        {"", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitNumbering(c.Text), c.Expected) << c.Text;
}

} // namespace
} // namespace bilvor
