/*
 * Tests, table by table, the small text helpers that formula and workbook code build on:
 * splitting, parenthesis matching, reading addresses and key lines, prefix comparison and sheet
 * lookup. Each row feeds one input to the helper and compares the whole result, so each row states
 * one rule or edge case of that helper.
 */
#include "editor/formula/FormulaText.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

using TPieces = std::vector<std::string>;

// SplitTopLevel skips delimiters inside parentheses, while SplitSimple splits at every one. A
// trailing empty piece is dropped ("a,,b," gives a, "", b), a leading empty piece is kept, and
// empty text gives no pieces at all.
TEST(FormulaTextTest, SplitsAtTopLevelOrEverywhere) {
    struct TCase {
        std::string Text;
        char Delimiter;
        TPieces TopLevel;
        TPieces Simple;
    };
    const TCase cases[] = {
        {"a,b,c", ',', {"a", "b", "c"}, {"a", "b", "c"}},
        {"SUM(a,b),c", ',', {"SUM(a,b)", "c"}, {"SUM(a", "b)", "c"}},
        {"a,,b,", ',', {"a", "", "b"}, {"a", "", "b"}},
        {",a", ',', {"", "a"}, {"", "a"}},
        {"", ',', {}, {}},
        // An unbalanced ")" drops the count below 0, where delimiters count again.
        {"a),b", ',', {"a)", "b"}, {"a)", "b"}},
        {"RANGE('S!A1'):RANGE('S!B2')",
         ':',
         {"RANGE('S!A1')", "RANGE('S!B2')"},
         {"RANGE('S!A1')", "RANGE('S!B2')"}},
        {"F(a:b):c", ':', {"F(a:b)", "c"}, {"F(a", "b)", "c"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SplitTopLevel(c.Text, c.Delimiter), c.TopLevel) << c.Text;
        EXPECT_EQ(SplitSimple(c.Text, c.Delimiter), c.Simple) << c.Text;
    }
}

// Open is the index just past a "(" and the result is the index just past its ")". For example, in
// "f(a(b)c)d" Open 2 gives 8. A result of 0 means no match, as in "((a)", where the inner pair
// closes and the outer one never does.
TEST(FormulaTextTest, FindsTheClosingParenthesis) {
    struct TCase {
        std::string Text;
        std::size_t Open;
        std::size_t Close;
    };
    const TCase cases[] = {
        {"(a)", 1, 3},  {"f(a(b)c)d", 2, 8}, {"f(a(b)c)d", 4, 6},
        {"(a", 1, 0},   {"((a)", 1, 0},      {"('a)b')", 1, 4}, // apostrophes do not protect
        {"x(y)", 2, 4},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MatchingParenthesis(c.Text, c.Open), c.Close) << c.Text << " at " << c.Open;
}

// Column letters count in base 26 from A=1, so AB is 1*26+2=28, and lower case is accepted.
// Missing letters, missing digits, trailing text or a "$" give no address. CellAddressText writes
// the letters in upper case.
TEST(FormulaTextTest, ReadsCellAddresses) {
    struct TCase {
        std::string Address;
        std::optional<TCellAddress> Cell;
    };
    const TCase cases[] = {
        {"A1", TCellAddress{1, 1}},     {"d10", TCellAddress{4, 10}},
        {"Z7", TCellAddress{26, 7}},    {"AA3", TCellAddress{27, 3}},
        {"ab12", TCellAddress{28, 12}}, {"A", std::nullopt},
        {"12", std::nullopt},           {"", std::nullopt},
        {"A1x", std::nullopt},          {"$A1", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseCellAddress(c.Address), c.Cell) << c.Address;
    EXPECT_EQ(CellAddressText(4, 10), "D10");
    EXPECT_EQ(CellAddressText(27, 1), "AA1");
}

// A cell pair is read only with a comma between its two numbers. A key line ends its key at the
// first "=", so the value may hold more "=" signs or be empty. An empty key or a missing bracket
// rejects the line.
TEST(FormulaTextTest, ReadsCellPairsAndKeyLines) {
    EXPECT_EQ(ParseCellPair("(3,12)"), (TCellAddress{3, 12}));
    EXPECT_EQ(ParseCellPair("(3;12)"), std::nullopt);
    EXPECT_EQ(ParseCellPair("(x,1)"), std::nullopt);

    struct TCase {
        std::string Line;
        bool Ok;
        std::string Key;
        std::string Value;
    };
    const TCase cases[] = {
        {"[Firma=ABC=sp]", true, "Firma", "ABC=sp"},
        {"[Grid]", true, "Grid", ""},
        {"[=x]", false, "", ""},
        {"Firma=ABC]", false, "", ""},
        {"[Firma=ABC", false, "", ""},
        {"[a=]", true, "a", ""},
    };
    for (const TCase& c : cases) {
        const auto parsed = ParseKeyLine(c.Line);
        ASSERT_EQ(parsed.has_value(), c.Ok) << c.Line;
        if (parsed) {
            EXPECT_EQ(parsed->Key, c.Key) << c.Line;
            EXPECT_EQ(parsed->Value, c.Value) << c.Line;
        }
    }
}

// Only a prefix of the text has to match, so the call with "(nota_1)" is true. A shorter text, or
// a non-ASCII letter where an ASCII one is expected, gives false.
TEST(FormulaTextTest, ComparesAsciiWordPrefixesWithoutCase) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"NrNoty(nota_1)", "NRNOTY", true}, {"nrnoty", "NRNOTY", true}, {"NRNOT", "NRNOTY", false},
        {"Range", "RANGE", true},           {"Rąnge", "RANGE", false},  {"", "RANGE", false},
    };
    for (const auto& [text, word, starts] : cases)
        EXPECT_EQ(StartsWithAsciiNoCase(text, word), starts) << text;
}

// Names compare without case, including non-ASCII letters such as Ś. The whole name must match,
// and of names that differ only in case the later sheet wins: AKTYWA finds index 2, not 0. A
// missing name gives -1 or nullptr.
TEST(FormulaTextTest, FindsSheetsWithoutCaseTheLastWins) {
    TWorkbook book;
    book.AddSheet("Aktywa");
    book.AddSheet("Pasywa");
    book.AddSheet("aktywa");
    book.AddSheet("Środki");
    EXPECT_EQ(FindSheetIndex(book, "ŚRODKI"), 3);
    EXPECT_EQ(FindSheetIndex(book, "Aktywa1"), -1);
    EXPECT_EQ(FindSheetIndex(book, "AKTYWA"), 2);
    EXPECT_EQ(FindSheetGrid(book, "pasywa"), &book.Sheet(1));
    EXPECT_EQ(FindSheetIndex(book, "Bilans"), -1);
    EXPECT_EQ(FindSheetGrid(book, "Bilans"), nullptr);
}

} // namespace
} // namespace bilvor
