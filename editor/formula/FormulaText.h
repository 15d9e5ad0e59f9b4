#pragma once

#include "editor/document/Workbook.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// Text routines shared by the formula language, the reference maintenance and the document reader.

// Splits at every delimiter that stands outside parentheses (a running count of "(" minus ")" of 0
// or below); the last piece is kept only when it is not empty.
std::vector<std::string> SplitTopLevel(std::string_view text, char delimiter);
// Splits at every delimiter regardless of parentheses; the last piece only when not empty.
std::vector<std::string> SplitSimple(std::string_view text, char delimiter);

// 1-based position of the ")" closing the "(" at the 1-based position open, counting nested
// parentheses; 0 when the text ends first. Apostrophes are not considered.
std::size_t MatchingParenthesis(std::string_view text, std::size_t open);

struct TCellAddress {
    int Col = 0;
    int Row = 0;
    friend bool operator==(const TCellAddress&, const TCellAddress&) = default;
};

// Column letters (either case) and row digits. The first character always counts as a letter.
// Nothing when letters or digits are missing or the row is not a number.
std::optional<TCellAddress> ParseCellAddress(std::string_view address);
// Letters of the column (bijective base 26, "AA" = 27) and the row number.
std::string CellAddressText(int col, int row);
// "(col,row)" as the cell keys of the document write it; nothing when it does not convert.
std::optional<TCellAddress> ParseCellPair(std::string_view text);

struct TKeyLine {
    std::string Key;
    std::string Value;
};
// "[key=value]"; without "=" the whole inside is the key. Nothing when the brackets are missing or
// the key is empty.
std::optional<TKeyLine> ParseKeyLine(std::string_view line);

// True when text begins with the ASCII word, compared without case. Letters outside ASCII never
// fold onto ASCII ones, so this agrees with a full case-insensitive comparison.
bool StartsWithAsciiNoCase(std::string_view text, std::string_view word);

// Sheet lookups by name without case; the last sheet of that name wins.
TSheet* FindSheetGrid(TWorkbook& workbook, std::string_view name);
int FindSheetIndex(const TWorkbook& workbook, std::string_view name);

} // namespace bilvor
