/*
 * Provides stateless text helpers shared by the formula code and the document reader. They split
 * text on a delimiter, either everywhere or only outside parentheses, and find the parenthesis
 * that closes a given one. They also parse "A1"-style and "(col,row)" cell addresses and
 * "[key=value]" lines, and answer case-free prefix and sheet-name lookups. The sheet lookups only
 * pass through to the workbook.
 */
#include "editor/formula/FormulaText.h"

#include "editor/base/Text.h"

namespace bilvor {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parentheses never split the text themselves, and empty pieces between adjacent delimiters are
// kept. For "a,(b,c),", top-level splitting gives "a" and "(b,c)"; the empty last piece is
// dropped.
std::vector<std::string> SplitAt(std::string_view text, char delimiter, bool topLevelOnly) {
    std::vector<std::string> pieces;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        else if (text[i] == delimiter && (!topLevelOnly || depth <= 0)) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Empty text gives no pieces at all.
    if (start < text.size())
        pieces.emplace_back(text.substr(start));
    return pieces;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<int> ParseNumber(std::string_view text) {
    const std::optional<long long> value = ParseInteger(Trim(text));
    // The trimmed text must be an integer within the 32-bit int range.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

std::vector<std::string> SplitTopLevel(std::string_view text, char delimiter) {
    return SplitAt(text, delimiter, true);
}

std::vector<std::string> SplitSimple(std::string_view text, char delimiter) {
    return SplitAt(text, delimiter, false);
}

std::size_t MatchingParenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    // i is 1-based and reads text[i - 1]; open 0 fails the condition at once and gives 0. For
    // "f(a(b))" with open 2, depth rises at 2 and 4 and falls at 6 and 7, so the result is 7.
    for (std::size_t i = open; i >= 1 && i <= text.size(); ++i) {
        if (text[i - 1] == '(')
            ++depth;
        else if (text[i - 1] == ')' && --depth == 0)
            return i;
    }
    return 0;
}

std::optional<TCellAddress> ParseCellAddress(std::string_view address) {
    const std::string upper = ToUpper(address);
    // Letters run up to the first digit, starting at index 1 so the first character is always
    // taken as a letter. For "b7", "B" is the column and "7" the row.
    std::size_t digits = 1;
    while (digits < upper.size() && !IsDigit(upper[digits]))
        ++digits;
    // Empty text, or text with no digit after the first character, has no row.
    if (upper.empty() || digits >= upper.size())
        return std::nullopt;
    // ColumnFromLetters must give a positive column for the address to count.
    const int col = ColumnFromLetters(upper.substr(0, digits));
    const std::optional<int> row = ParseNumber(std::string_view(upper).substr(digits));
    if (col <= 0 || !row)
        return std::nullopt;
    return TCellAddress{col, *row};
}

std::string CellAddressText(int col, int row) {
    return ColumnLetters(col) + std::to_string(row);
}

std::optional<TCellAddress> ParseCellPair(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    // The first and last characters are dropped without being checked: "(3,4)" becomes "3,4",
    // which splits into column 3 and row 4. ParseNumber trims blanks around each number.
    const std::vector<std::string> parts = SplitSimple(text.substr(1, text.size() - 2), ',');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> col = ParseNumber(parts[0]);
    const std::optional<int> row = ParseNumber(parts[1]);
    if (!col || !row)
        return std::nullopt;
    return TCellAddress{*col, *row};
}

std::optional<TKeyLine> ParseKeyLine(std::string_view line) {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    const std::string_view inside = line.substr(1, line.size() - 2);
    // Only the first "=" separates key from value, so the value may itself contain "=".
    const std::size_t equals = inside.find('=');
    TKeyLine result;
    // Without "=", substr up to npos takes the whole inside as the key, and Value stays empty.
    result.Key = std::string(inside.substr(0, equals));
    if (equals != std::string_view::npos)
        result.Value = std::string(inside.substr(equals + 1));
    if (result.Key.empty())
        return std::nullopt;
    return result;
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view word) {
    // A word longer than the text can never be its prefix.
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (AsciiUpper(text[i]) != AsciiUpper(word[i]))
            return false;
    return true;
}

TSheet* FindSheetGrid(TWorkbook& workbook, std::string_view name) {
    return workbook.FindSheet(name);
}

int FindSheetIndex(const TWorkbook& workbook, std::string_view name) {
    return workbook.LastSheetIndex(name);
}

} // namespace bilvor
