#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"
#include "editor/formula/ReferenceMaintenance.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// What the dialog placing a new structure row offers: the row the new one is placed against, and
// whether the new row can join the sums as a sibling (the parent has formulas) or as a child (the row
// itself has).
struct TNewRowOffer {
    std::string RowText;
    bool SiblingAllowed = true;
    bool SumAsSibling = false;
    bool SumAsChild = false;
};

// The user's answer: a child ("podrzędny") or a sibling ("równorzędny"), and whether the new row
// enters the sums ("dodawany wiersz wchodzi w zakres sumowania").
struct TNewRowPlace {
    bool Child = false;
    bool Sum = true;
};

// The dialogs of row insertion, shown by the windows and scripted in tests.
class TRowDialogs {
public:
    virtual ~TRowDialogs() = default;
    // "Sprawozdanie finansowe": nothing when the user cancels.
    virtual std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer& offer) = 0;
    // "Aktualizacja formuł": the proposals the user chose to carry out, none when cancelled.
    virtual std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>& proposals) = 0;
};

// The tree of positions a structure sheet forms through the indent of its description cells.
// The nearest row above (not above row 3) one level up, or -1; on "Aktywa" and "Pasywa" the total
// below the positions is the parent of the top positions.
int ParentRow(const TSheet& sheet, int row);
// True when the next row is one level down.
bool HasChildren(const TSheet& sheet, int row);
// The last row of the row's subtree (the row itself when it has no children).
int LastDescendant(const TSheet& sheet, int row);
// The first row below the row whose level is not deeper than the row's (the row count when none).
int SubtreeEnd(const TSheet& sheet, int row);
// True when a cell of the row holds a formula other than a note number.
bool RowHasFormulas(const TSheet& sheet, int row);
// The heading rows the ordinary deletion keeps: 1 on user sheets, 4 on notes, 3 elsewhere.
int HeaderRows(const TSheet& sheet);

// How a deletion was asked for: Force when Shift and Ctrl were held (any row but the grid's own
// heading rows and the last row, no structure check), AskBeforeDelete the user's option
// "Pokazuj ostrzeżenie przed usunięciem wiersza".
struct TRowDeletion {
    bool Force = false;
    bool AskBeforeDelete = true;
};

// Adding and removing rows. On the sheets of the electronic structure a new row becomes a position
// the structure allows and joins its parent's sums; elsewhere it copies the look of the row above.
// Every formula of the workbook goes on pointing at the same cells, and the figures follow.
class TRowOperations {
public:
    TRowOperations(TWorkbook& workbook, TPrompts& prompts, TRowDialogs& dialogs, TRecalculator& recalculator,
                   TUndoList& undo)
        : Book(workbook), Prompts(prompts), Dialogs(dialogs), Recalculator(recalculator), Undo(undo) {}

    // Titles the messages and questions.
    void SetCaption(std::string caption) { Caption = std::move(caption); }
    // While the structure symbols are shown, a new structure row shows its symbol at once.
    void SetSymbolsShown(bool shown) { SymbolsShown = shown; }

    // "Dodaj wiersz" after the row: the structure rules on a structure sheet, a plain row elsewhere.
    // The undo list is emptied. The new row's number, or 0 when no row was added.
    int AddRow(const std::string& sheetName, int row);
    // "Usuń wiersz" with the selection's bottom-right cell at col, row; the undo list is emptied.
    // True when rows were removed.
    bool RemoveRow(const std::string& sheetName, int col, int row, const TRowDeletion& options);

    // A plain row after row r, with the formats of row r; unless bulk, sums next to it are offered
    // for widening. The new row's number, or 0.
    int InsertRowAfter(const std::string& sheetName, int r, bool bulk = false);
    // A position of the structure after or under row r, placed as the user chooses. The new row's
    // number, or 0 when the structure allows none or the user cancelled.
    int InsertRowAfterJPK(const std::string& sheetName, int r);
    // Removes row r (with its subtree on a structure sheet, after asking); inner marks the removal
    // of a descendant, which asks nothing. False when nothing was removed.
    bool DeleteRow(const std::string& sheetName, int r, bool inner, const TRowDeletion& options);

private:
    // Appends "+Range(new cell)" to every sum of the target row that does not read it yet.
    void ExtendSums(TSheet& sheet, int target, int added);
    void ApplyFormula(TSheet& sheet, int col, int row, const std::string& formula);
    void Inform(const std::string& text);

    TWorkbook& Book;
    TPrompts& Prompts;
    TRowDialogs& Dialogs;
    TRecalculator& Recalculator;
    TUndoList& Undo;
    std::string Caption;
    bool SymbolsShown = false;
};

} // namespace bilvor
