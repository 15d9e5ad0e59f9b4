#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/CellLinks.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"

#include <string>

namespace bilvor {

// The line the border commands draw: "czarna", "szara", "brak linii".
enum class EBorderLine { Black, Grey, None };
TBorder LineOf(EBorderLine kind);

enum class EBorders { Top, Bottom, Left, Right, Horizontal, Vertical, Inside, Outside, All };
// "Szary", "Jasny szary", "inny" (the sheet's own colour, locked), "Bialy" (editable, no formula).
enum class EFill { Grey, LightGrey, SheetColour, White };
// "NotaColWidth" (50 to 50) and "TextColWidth" (at least 200).
enum class EWidthLimits { Note, Text };

// What a formatting command did.
struct TFormatResult {
    bool Changed = false;  // some cell (or a width limit) changed: repaint, and "Cofnij" can take it back
    bool Modified = false; // the document is to be marked as changed
};

// The commands of the palette "Formatowanie" and of the sheet keys, on a rectangle of the sheet
// active at the moment of the command. Each command that changes something records one undo entry
// holding the cells as they were.
class TCellFormatting {
public:
    TCellFormatting(TWorkbook& workbook, TPrompts& prompts, TRecalculator& recalculator, TUndoList& undo)
        : Book(workbook), Prompts(prompts), Recalculator(recalculator), Undo(undo) {}

    // The line kind survives between commands; "czarna" at first.
    EBorderLine LineKind = EBorderLine::Black;
    // The statement kind's title, which titles the question of a smaller indent.
    void SetKindTitle(std::string kindTitle) { KindTitle = std::move(kindTitle); }

    TFormatResult Borders(TSheet& sheet, const TCellSelection& selection, EBorders borders);
    TFormatResult Fill(TSheet& sheet, const TCellSelection& selection, EFill fill);
    TFormatResult Align(TSheet& sheet, const TCellSelection& selection, EAlignment alignment);
    // Each cell by itself: bold becomes plain, anything else bold.
    TFormatResult ToggleBold(TSheet& sheet, const TCellSelection& selection);
    // step +1 or -1; only a cell whose indent equals its fixed indent changes, after a question.
    TFormatResult Indent(TSheet& sheet, const TCellSelection& selection, int step);
    // "Scal": refused silently for one cell or a rectangle holding a merged cell; a formula outside
    // the top-left cell is asked about.
    TFormatResult Merge(TSheet& sheet, const TCellSelection& selection);
    // "Rozłącz": every merged area touching the rectangle is dissolved.
    TFormatResult UnMerge(TSheet& sheet, const TCellSelection& selection);
    // "Tekst" (false) or "Liczba" (true).
    TFormatResult SetNumberFormat(TSheet& sheet, const TCellSelection& selection, bool number);
    // "Zaokrąglaj" / "Nie zaokrąglaj": the cells are recalculated at once.
    TFormatResult SetRounding(TSheet& sheet, const TCellSelection& selection, bool round);
    // The width limits of the selected columns; the widths follow when the columns are next fitted.
    TFormatResult WidthLimits(TSheet& sheet, const TCellSelection& selection, EWidthLimits limits);
    // "Nie drukuj": marks the cells, or unmarks them when every one is marked already.
    TFormatResult ToggleNoPrint(TSheet& sheet, const TCellSelection& selection);

private:
    TWorkbook& Book;
    TPrompts& Prompts;
    TRecalculator& Recalculator;
    TUndoList& Undo;
    const std::string ApplicationTitle = "Sprawozdanie finansowe";
    std::string KindTitle = "Sprawozdanie finansowe";
};

// "Edytor komórki" opens on an editable text cell that the structure does not fix and that holds no
// calculator list (for a merged cell, its area's first cell decides).
bool OpensCellTextWindow(const TSheet& sheet, int col, int row);

// "OK" of "Edytor komórki": the text, without one final line break when it is longer than two
// characters, becomes the cell's text in the current language and its shown text. The text the
// window opened with stores nothing; so does "Anuluj", which never reaches here. Refused like a
// typed text when the document cannot hold its characters or the statement is locked. The change is
// recorded for "Cofnij".
TCellEditResult AcceptCellText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                               const std::string& openingText, std::string text, TUndoList& undo);

} // namespace bilvor
