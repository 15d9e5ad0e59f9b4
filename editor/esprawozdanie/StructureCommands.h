#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The commands that show, check, repair and write the structure symbols of the position rows.

// True when the balance sheet ("Bilans" for micro entities, "Aktywa" otherwise) carries a symbol
// below its headings: the export and the symbol commands need them.
bool HasStructureSymbols(const TWorkbook& workbook, std::string_view statementKind);

// The sheets "Pokaż symbole struktury e-sprawozdania" shows the symbols of, for a statement kind.
std::vector<std::string> SymbolDisplaySheets(std::string_view statementKind);

// Column 1 of the position rows shows each row's symbol while the display is on (and is wide
// enough to read it), nothing while it is off.
void SymbolDisplay(TSheet& sheet, bool on);
// The display in its current state on every structure sheet, as after a load.
void RefreshSymbolDisplay(TWorkbook& workbook, bool on);
// The display on the kind's sheets, as the command sets it.
void ShowSymbols(TWorkbook& workbook, std::string_view statementKind, bool on);

// Brings the levels of the statement sheets' rows back where the last assignment fixed them and
// where no row lies more than one level below the row above it. The corrected cells, as
// "Aktywa:B12".
std::vector<std::string> IndentCheck(TWorkbook& workbook);
// The report of the check with its report: the lines for the information window, or none when
// every indent was right.
std::vector<std::string> IndentCheckReport(const std::vector<std::string>& corrected);
inline constexpr const char* kIndentsCorrect = "Wszystkie wcięcia są poprawne";

// The number of the detail slot that follows a position: "Aktywa_A_II_3" → "4",
// "PozycjaUszczegolawiajaca_7" → "7", empty for a ninth item and beyond.
std::string SlotNumber(std::string_view symbol);
// Replaces the type text that older statements carry in place of symbols on "Zestawienie_zm".
void ZestZmRepair(TWorkbook& workbook);

// Writes the kind's structure catalog (from the folder) onto the sheets row by row from row 5,
// without matching descriptions. The error that stopped it, empty when all was written.
std::string DirectAssignment(TWorkbook& workbook, std::string_view statementKind, const std::string& folder);

} // namespace bilvor
