#pragma once

#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/Recalculation.h"

#include <optional>
#include <string>

namespace bilvor {

// What the window does after a typed text was committed.
struct TCellEditResult {
    bool Changed = false;                    // the document changed
    bool FitRowHeights = false;              // a text cell or a merged cell: row heights may change
    std::optional<TCellAddress> Recalculate; // start the short timer that recalculates this cell
};

// Commits the text typed into a cell of sheet. startText is what the cell editor started with.
// An unchanged text stores nothing. Otherwise an undo entry is recorded, a merged cell is redirected
// to the first cell of its area, and an amount is brought into canonical form; a text that is not an
// amount keeps the previous amount and shown text.
TCellEditResult CommitTypedText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                                const std::string& startText, const std::string& typedText, TUndoList& undo,
                                TRecalculator& recalculator);

} // namespace bilvor
