#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// How messages name a sheet: a note by its label, any other sheet by its name.
std::string ShownSheetName(const TWorkbook& workbook, const std::string& sheetName);

// Every dependent entry of the sheet's cells (columns 2 to count - 2, rows 2 to count - 2) that lies on
// another sheet, in the order of the cells, repeats kept.
std::vector<TReference> CellsReadingTheSheet(const TWorkbook& workbook, int sheetIndex);
// The same cells as lines "sheet!C12".
std::vector<std::string> ReferencesFromOtherSheets(const TWorkbook& workbook, int sheetIndex);

// One line of the window "Powiązania". A line naming a cell carries that cell, so that choosing the
// line can show it.
struct TLinksLine {
    std::string Text;
    std::optional<TReference> Cell;
    friend bool operator==(const TLinksLine&, const TLinksLine&) = default;
};

// The window "Powiązania" for one cell: its address and structure symbols, the cells whose formulas
// read it, its own formula and the cells of other sheets whose formulas read the sheet.
std::vector<TLinksLine> CellLinksLines(const TWorkbook& workbook, int sheetIndex, int col, int row);
// The same window before a note goes: the cells of other sheets whose formulas read the note.
std::vector<TLinksLine> NoteReferencesLines(const TWorkbook& workbook, int sheetIndex);
// The lines as one text, each ended by a line break.
std::string LinksText(const std::vector<TLinksLine>& lines);
std::string CellLinksText(const TWorkbook& workbook, int sheetIndex, int col, int row);

// The rectangle of selected cells.
struct TCellSelection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Whether unlocking the selection asks first: warnings are on and the formula bar shows a formula,
// that of the selection's first cell.
bool UnlockAsks(const TSheet& sheet, const TCellSelection& selection, bool showWarning);

// Unlocking formula cells to type over them, and putting their formulas back.
class TFormulaLocks {
public:
    TFormulaLocks(TWorkbook& workbook, TPrompts& prompts, TRecalculator& recalculator, TUndoList& undo)
        : Book(workbook), Prompts(prompts), Recalculator(recalculator), Undo(undo) {}

    void SetCaption(std::string caption) { Caption = std::move(caption); }

    // "Odblokuj komórkę do edycji": every selected cell but those the structure fixes becomes an input
    // cell keeping its value, its formula set aside (and recorded for undo). A fixed top-left cell is
    // refused with a message; ask is whether the user confirms first. False when nothing was done.
    bool UnlockCells(TSheet& sheet, const TCellSelection& selection, bool ask);
    // A double click on a cell that takes no typing: a structure cell is refused with the message of
    // UnlockCells; a formula cell below the sheet's title rows is unlocked after exactly one question,
    // the one UnlockCells asks while warnings are on, and otherwise one of its own. False when nothing
    // was done.
    bool UnlockOnDoubleClick(TSheet& sheet, int col, int row, bool showWarning);
    // "Przywróć formułę": every selected cell with a set-aside formula takes it back and is locked; a
    // cell without one keeps its typed value. False when the user declined.
    bool RestoreFormulas(TSheet& sheet, const TCellSelection& selection, bool ask);

private:
    bool Confirm(const std::string& text);

    TWorkbook& Book;
    TPrompts& Prompts;
    TRecalculator& Recalculator;
    TUndoList& Undo;
    std::string Caption;
};

} // namespace bilvor
