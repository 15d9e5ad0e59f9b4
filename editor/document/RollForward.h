#pragma once

#include "editor/base/PolishFormat.h"
#include "editor/document/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// Carrying last year's statement into the next period: current-year amounts become the comparative
// ones, closing balances of movement notes become opening balances, the amounts to be entered are
// cleared and the year advances. Which columns move is told by the document's roll-forward lists,
// which rows move by their texts.

// First row from firstRow to lastRow whose Polish display text in the column (letters, "B" is
// column 2) contains phrase, or -1. A first row of 0 or less means row 1; a last row of 0 or less, or
// one beyond the sheet, means the last row; a last row below the first gives -1.
int FindRowByText(const TSheet& sheet, std::string_view column, int firstRow, int lastRow,
                  std::string_view phrase);
// The same for the formula text of the column's cells.
int FindRowByFormula(const TSheet& sheet, std::string_view column, int firstRow, int lastRow,
                     std::string_view phrase);

struct TColumnMove {
    int Source = 0;
    int Target = 0;
    friend bool operator==(const TColumnMove&, const TColumnMove&) = default;
};

// The moves of the first column list that names the sheet, in order; none when no list does.
// withTexts is set for the list whose moves also carry text cells.
std::vector<TColumnMove> ColumnMovesOf(const TWorkbook& workbook, const std::string& sheetName,
                                       bool& withTexts);

// Moves the amounts of column source into column target for rows 4 to Rows - 2 (with texts, also the
// texts of editable text cells). The carried amounts are plain locked values; editable sources are
// left at zero. Nothing happens unless both columns lie left of the margin column.
void MoveColumn(TSheet& sheet, int source, int target, bool withTexts, bool zGroszami);
// Moves the amounts of row source into row target; labels stay where they are.
void MoveRow(TSheet& sheet, int source, int target, bool zGroszami);

// Marks, on the column-1 cells, the rows whose amounts move to another row: closing balances to
// opening balances, the current year's row to the previous year's. Returns one line per pointer:
// sheet name, tab, the row that moves, tab, the row it moves to.
std::vector<std::string> SetTransferPointers(TWorkbook& workbook, std::string_view statementKind);

// The year advanced, the dates set, the pointers set, the columns and rows moved and the amounts
// cleared; recalculation and the restated columns are left to the caller. Returns the pointer lines.
std::vector<std::string> CarryIntoNextPeriod(TWorkbook& workbook, std::string_view statementKind,
                                             const TDate& today);

// Last year's path with "__" and the new year before the extension: "a/b.spfg4" gives
// "a/b__2026.spfg4".
std::string NextPeriodFileName(const std::string& lastYearPath, int year);

} // namespace bilvor
