#pragma once

#include "editor/document/AmountColumns.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

class TSheet;

// Who reads the section of a sheet. The export takes the run of rows that carry a symbol and leaves
// hidden rows out; the symbol assignment tool takes the run of rows with a description, hidden ones
// included.
enum class TSheetSectionUse { Export, Assignment };

// First position row of a statement sheet and of the income-tax note sheet.
constexpr int kFirstPositionRow = 5;
constexpr int kFirstTaxNoteRow = 7;

// An amount as tagged lines carry it: the shown text without blanks, "," made ".".
std::string AmountFieldValue(std::string_view shown);

// Position line of a statement row: #kod, #lvl, #opis, #typ, #nextSibl, #kwota1, #kwota2, then
// #kwota3 when the restated column is exported and "#fontbold true" when the description is bold.
std::string StatementPositionLine(const TSheet& sheet, int row, const TAmountColumns& columns);

// Position line of an income-tax note row: #kod … #nextSibl, #podstawa (column 3), #RBkwotaA to C
// (columns 4 to 6), #RPkwotaA to C (columns 7 to 9), then "#fontbold true" when bold.
std::string TaxNotePositionLine(const TSheet& sheet, int row);

// The last position row: the end of the unbroken run, scanned down from row 8, of rows with a
// symbol (export) or with a description (assignment); rows 5 to 7 always belong to the positions.
int LastPositionRow(const TSheet& sheet, TSheetSectionUse use);

// The rows that give the position lines of a sheet's section, in the order of the lines.
std::vector<int> SheetSectionRows(const TSheet& sheet, std::string_view sectionName, TSheetSectionUse use);

// The structure section of a statement sheet named sectionName, with the sheet's AmountColumns. For "Aktywa"
// and "Pasywa" the total, the last position row, comes first as the root of the tree.
std::vector<std::string> BuildSheetSection(const TSheet& sheet, std::string_view sectionName,
                                           TSheetSectionUse use, const TAmountColumns& columns);

// Position lines of the income-tax note sheet for the export, without section markers.
std::vector<std::string> TaxNotePositionLines(const TSheet& sheet);

} // namespace bilvor
