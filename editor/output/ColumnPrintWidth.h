#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// The choices of "Szerokość kolumny na wydruku": the column-type letters of row 1 that set how wide a
// column is on paper, in the order the dialog lists them.
inline constexpr char kColumnPrintKinds[] = {'t', '$', 'n', '#', '0'};

// The choice that stands for the column's letter: "nie drukuje się" for a letter not offered.
char ColumnPrintKind(const TSheet& sheet, int col);

// Why a column cannot take that width: column B alone stretches over the rest of the page. Empty
// when it can.
std::string ColumnPrintKindRefusal(int col, char kind);

// Stores the letter and gives the column the screen width that goes with it (its minimum and
// maximum as well).
void SetColumnPrintKind(TSheet& sheet, int col, char kind);

} // namespace bilvor
