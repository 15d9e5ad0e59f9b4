#pragma once

#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"

#include <set>
#include <utility>
#include <vector>

namespace bilvor {

// The state of one cell as an undo entry keeps it.
TCellBefore CellBefore(const TSheet& sheet, int col, int row);

// Keeps every cell a command changes as it was before the command's first change to it.
class TCellRecorder {
public:
    explicit TCellRecorder(TSheet& sheet) : RecordedSheet(sheet) {}

    // Keeps the cell as it is now unless it was kept already.
    void Record(int col, int row);
    // The cell's properties to change (made when missing), recorded first.
    TCellProps& Props(int col, int row) {
        Record(col, row);
        return RecordedSheet.Props(col, row);
    }
    TCell& Cell(int col, int row) {
        Record(col, row);
        return RecordedSheet.Cell(col, row);
    }
    // Also keeps the sheet's column width limits.
    void RecordWidthLimits();

    // Adds one entry holding the recorded cells that now differ from what they were; false, adding
    // nothing, when no cell changed.
    bool Commit(TUndoList& undo);

private:
    TSheet& RecordedSheet;
    std::vector<TCellBefore> Before;
    std::set<std::pair<int, int>> Seen;
    bool WidthLimits = false;
    std::vector<int> MinColWidths;
    std::vector<int> MaxColWidths;
};

// What "Cofnij" did.
struct TUndoResult {
    bool Done = false; // an entry was taken back
    int Sheet = -1;    // index of the sheet of the entry, -1 when the sheet is gone
    int Col = 0;
    int Row = 0;
    bool FitRowHeights = false; // a text may have changed its length
};

// "Cofnij": takes back the newest entry and removes it. A value entry gives the cell its shown text,
// its value and its text in the current language back; a formula entry gives an unlocked cell its
// formula back and locks it; a cells entry gives every cell it holds back as it was. The cells taken
// back and everything depending on them are then recalculated on every sheet when automatic
// recalculation is on.
TUndoResult UndoNewest(TWorkbook& workbook, TUndoList& undo, TRecalculator& recalculator);

} // namespace bilvor
