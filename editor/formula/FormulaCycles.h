#pragma once

#include "editor/document/Workbook.h"
#include "editor/formula/FormulaText.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// Formulas that read each other in a circle: each pass of the recalculation would feed a cell its own
// previous result, so the figures drift instead of settling.
struct TFormulaCycle {
    // One circle in reading order: each cell reads the next, the last reads the first.
    std::vector<TReference> Path;
    // Every cell caught in circles with it, in workbook order (sheet, column, row).
    std::vector<TReference> Cells;
};

// A rectangle of cells a formula reads.
struct TReadArea {
    const TSheet* Sheet = nullptr;
    TCellAddress From;
    TCellAddress To;
};

// A formula cell whose value is evaluated; a cell that keeps a typed value breaks every circle.
bool EvaluatesFormula(const TCellProps& props);

// The circles among the formulas of the workbook, found from the dependent lists, which must be
// complete (as RebuildDependents leaves them).
std::vector<TFormulaCycle> FindFormulaCycles(TWorkbook& workbook);

// A cell with a formula: the position of its sheet, its column, row and properties.
struct TFormulaCell {
    int Sheet = 0;
    int Col = 0;
    int Row = 0;
    const TCellProps* Props = nullptr;
};
// The same for a workbook whose formula cells (column and row from 1) the caller has listed in
// workbook order: sheet by sheet, column by column.
std::vector<TFormulaCycle> FindFormulaCycles(TWorkbook& workbook, const std::vector<TFormulaCell>& formulas);

// The circle that cell would close if its formula read the areas: the path in reading order from the
// cell back to itself; nothing when there is none.
std::optional<std::vector<TReference>> CycleClosedBy(TWorkbook& workbook, const TReference& cell,
                                                     const std::vector<TReadArea>& reads);

// "Bilans!C5 → RZiS_1!C7 → Bilans!C5": the path and its first cell again.
std::string CycleText(const std::vector<TReference>& path);

// What the user reads about a circle found in a document.
std::string CycleMessage(const TFormulaCycle& cycle);

} // namespace bilvor
