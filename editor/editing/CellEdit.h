#pragma once

#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"

#include <optional>
#include <string>

namespace bilvor {

// What the window does after a typed text was committed.
struct TCellEditResult {
    bool Changed = false;                    // the document changed
    bool FitRowHeights = false;              // a text cell or a merged cell: row heights may change
    std::optional<TCellAddress> Recalculate; // start the short timer that recalculates this cell
    std::string Unencodable;                 // characters the document cannot hold: the text was refused
    std::string Refusal; // why a text typed into an amount cell was refused, as the user reads it
};

// The text the cell editor starts with: the amount as shown, or the text with the placeholders
// replaced; a merged cell shows the text of the first cell of its area.
std::string EditorStartText(const TWorkbook& workbook, const TSheet& sheet, int col, int row);

// The message shown when a typed text holds characters the document's code page cannot hold.
std::string UnencodableTextMessage(const std::string& characters);

// Why a text typed into an amount cell is not taken, with what to do instead.
std::string AmountRefusedMessage(EAmountProblem problem, const std::string& typedText, bool zGroszami);

// Commits the text typed into a cell of sheet. startText is what the cell editor started with.
// An unchanged text stores nothing. Otherwise an undo entry is recorded, a merged cell is redirected
// to the first cell of its area, and an amount is brought into canonical form. A text with
// characters that the document cannot hold, and in an amount cell a text that is not an amount the
// cell can hold, is refused and changes nothing; so is every change to a locked statement.
TCellEditResult CommitTypedText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                                const std::string& startText, const std::string& typedText, TUndoList& undo,
                                TRecalculator& recalculator);

} // namespace bilvor
