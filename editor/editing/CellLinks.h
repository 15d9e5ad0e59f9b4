#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"

#include <string>
#include <vector>

namespace bilvor {

// How messages name a sheet: a note by its label, any other sheet by its name.
std::string ShownSheetName(const TWorkbook& workbook, const std::string& sheetName);

// One line "sheet!C12" for every dependent entry of the sheet's cells (columns 2 to count - 2, rows 2
// to count - 2) that lies on another sheet, in the order of the cells, repeats kept.
std::vector<std::string> ReferencesFromOtherSheets(const TWorkbook& workbook, int sheetIndex);

// The text of the window "Powiązania" for one cell: its address and structure symbols, the cells
// whose formulas read it, its own formula and the sheets whose formulas read the sheet.
std::string CellLinksText(const TWorkbook& workbook, int sheetIndex, int col, int row);

// The rectangle of selected cells.
struct TCellSelection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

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
