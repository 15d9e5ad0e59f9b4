/*
 * Exercises the text helpers: upper and lower case mapping and case-insensitive comparison with
 * Polish letters, escaping of line breaks and tabs into markers and back, trimming, splitting and
 * strict integer parsing.
 */
#include "editor/base/Text.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(Text, PolishCaseMapping) {
    EXPECT_EQ(ToUpper("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    EXPECT_EQ(ToLower("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
    EXPECT_TRUE(EqualsNoCase("Nota_01", "NOTA_01"));
    EXPECT_TRUE(EqualsNoCase("Łódź", "łÓDŹ"));
    EXPECT_FALSE(EqualsNoCase("nota_1", "nota_01"));
    EXPECT_TRUE(StartsWithNoCase("AF_nota", "af_"));
}

TEST(Text, EscapedValuesRoundTripAndNeverBreakALine) {
    struct {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        {"a\r\nb", "a<:CRLF:>b"},
        {"a\tb", "a<:TAB:>b"},
        {"a\nb", "a<:CRLF:>b"},
        {"a\rb", "a<:CRLF:>b"},
        {"bez zmian", "bez zmian"},
    };
    for (const auto& c : cases) {
        const std::string escaped = EscapeValue(c.Text);
        EXPECT_EQ(escaped, c.Escaped);
        // No carriage return, line feed or tab may survive escaping, so a value always fits on one
        // line; CR LF, LF and CR all become the same marker, which unescapes to CR LF.
        EXPECT_EQ(escaped.find_first_of("\r\n\t"), std::string::npos);
    }
    EXPECT_EQ(UnescapeValue("a<:CRLF:>b<:TAB:>c"), "a\r\nb\tc");
}

TEST(Text, TrimSplitAndIntegers) {
    EXPECT_EQ(Trim(" \t a b \r"), "a b");
    EXPECT_EQ(Split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ParseInteger("-12"), -12);
    EXPECT_EQ(ParseInteger("+7"), 7);
    // Empty text, a fraction, trailing letters, a lone sign and a value too large for the integer
    // type are all rejected, not partly parsed.
    for (const char* bad : {"", "1.5", "12a", "-", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(bad)) << bad;
}

} // namespace
} // namespace bilvor
