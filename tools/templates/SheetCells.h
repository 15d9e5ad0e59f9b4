#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor::tools {

// The cells of generated sheets, as every template sheet lays them out.

inline constexpr int kHeadingRow = 4; // column headings
inline constexpr int kFirstRow = 5;   // first position
inline constexpr int kDescriptionWidth = 420;

// A sheet of columns 2 … of the given types ("t" text, "$" amount, "n" note number), a right margin
// and rows up to the empty last row.
TSheet& NewSheet(TWorkbook& book, const std::string& name, const std::string& types, int rows,
                 int descriptionWidth = kDescriptionWidth);
int LastColumn(const TSheet& sheet);

void PutText(TSheet& sheet, int col, int row, const std::string& text, bool bold = false,
             EAlignment alignment = EAlignment::Left);
// A white amount cell the user types into, at zero.
void PutInput(TSheet& sheet, int col, int row);
// A locked amount cell computed by the formula, at zero until recalculated.
void PutFormula(TSheet& sheet, int col, int row, const std::string& formula);
// A white text cell the user writes into.
void PutEditableText(TSheet& sheet, int col, int row);
// Thin borders round every cell of the range.
void Box(TSheet& sheet, int left, int top, int right, int bottom);
// The title (B2) and subtitle (B3), each merged up to lastCol.
void Titles(TSheet& sheet, const std::string& title, const std::string& subtitle, int lastCol);

// "Range('Sheet!D12')".
std::string RangeRef(const std::string& sheet, int col, int row);

} // namespace bilvor::tools
