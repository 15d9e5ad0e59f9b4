#pragma once

#include "editor/document/Workbook.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bilvor {

class TRecalculator;

enum class EShiftDirection { Insert, Delete };
enum class EShiftAxis { Rows, Columns };

// A row or column inserted after At, or the row or column At deleted, in the sheet named Sheet
// (exact case: references to a name that differs in case are not shifted).
struct TShift {
    std::string Sheet;
    int At = 0;
    EShiftDirection Direction = EShiftDirection::Insert;
    EShiftAxis Axis = EShiftAxis::Rows;
};

// One reference "Range('Sheet!C12')" (the name in any case) with its row moved when it names the
// sheet and lies below threshold; always written back as "Range('Sheet!C12')". A text that is not
// a readable reference comes back unchanged.
std::string ShiftRowReference(const std::string& sheet, int threshold, std::string_view reference,
                              EShiftDirection direction);
// The same for the column of the reference.
std::string ShiftColumnReference(const std::string& sheet, int threshold, std::string_view reference,
                                 EShiftDirection direction);

// Rewrites one call ("Range(…)", "SUM(…)", "IF(…)" …) or parenthesised group for a row shift. Every
// reference to the sheet moves wherever it stands; a sum is rebuilt as a list of ranges, a single
// reference becoming the range from the cell to itself, a signed reference keeping its sign.
std::string UpdateFunction(const std::string& sheet, int row, EShiftDirection direction,
                           std::string_view call);
std::string UpdateFunctionColumns(const std::string& sheet, int column, EShiftDirection direction,
                                  std::string_view call);
// Rewrites a whole formula text for a row or column shift.
std::string UpdateFormula(const std::string& sheet, int row, EShiftDirection direction,
                          std::string_view formula);
std::string UpdateFormulaColumns(const std::string& sheet, int column, EShiftDirection direction,
                                 std::string_view formula);
std::string UpdateFormula(const TShift& shift, std::string_view formula);

// Which sheets a workbook rewrite leaves alone; none when empty.
using TSheetFilter = std::function<bool(const TSheet&)>;

// The maintenance pass after a row or column of one sheet moved: every formula and saved formula of
// every sheet (except those skipped) in which a reference to the sheet moves is rewritten there, its
// hint refreshed, and the dependent lists follow the shift; a formula in which nothing moves is left
// as written. A formula left empty by a deletion makes an input cell. True when a row moved and every
// dependent list is now what RebuildDependents would make of it, but for those of an inserted row
// (see TRecalculator::FollowRowShift); false when the lists need the rebuild.
bool RewriteWorkbookReferences(TWorkbook& workbook, const TShift& shift, const TSheetFilter& skip = {});

// Cells by sheet name, column and row.
using TCellSet = std::set<std::tuple<std::string, int, int>>;
// The cells that read the row or column a deletion of one sheet takes away, where they stand after
// it (those within it go): their values change with it. Call before the deletion.
TCellSet ReadersOfDeleted(const TSheet& sheet, const TShift& shift);

// A sum widened to take in a newly inserted row.
struct TSumExtension {
    std::string Formula;
    bool Changed = false;
};
// Widens ranges of sheet whose last row is the row above newRow or whose first row is the row below
// it; a range within one row across columns is left alone.
TSumExtension ProposeSumExtensions(std::string_view formula, const std::string& sheet, int newRow);

// A proposed change of one cell's formula.
struct TOpisZmiany {
    std::string Description; // "Zmiana formuły w komórce D12"
    std::string Address;     // "Aktywa!D12"
    std::string OldFormula;
    std::string NewFormula;
    friend bool operator==(const TOpisZmiany&, const TOpisZmiany&) = default;
};
// The proposals for every cell of the sheet after a row was inserted as newRow.
std::vector<TOpisZmiany> SumExtensionProposals(const TWorkbook& workbook, const std::string& sheet,
                                               int newRow);

// Stores a formula into a cell, which becomes a locked formula cell; false when the sheet is missing
// or the cell already holds that formula. The dependent lists are rebuilt after a change.
bool SetCellFormula(TWorkbook& workbook, TRecalculator& recalculator, const std::string& sheetName,
                    const std::string& columnLetter, const std::string& formula, int row);

} // namespace bilvor
