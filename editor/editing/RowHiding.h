#pragma once

#include "editor/document/Workbook.h"

namespace bilvor {

// A row is hidden when its column-1 cell says so; the flag is on every cell of the row and is saved.
bool RowHidden(const TSheet& sheet, int row);

// Hides a row with the other rows of its merged areas and, on the statement sheets, its subordinate
// rows (those indented under it). The rows that head the structure ("P_ID_…", "Aktywa", "Pasywa")
// are never hidden. True when a flag changed.
bool HideRow(TSheet& sheet, int row);
// The reverse of HideRow, the heading rows included.
bool ShowRow(TSheet& sheet, int row);

// A row with at least one amount cell whose amounts are all zero.
bool IsZeroRow(const TSheet& sheet, int row);

// The choices of the hiding panel, in the order "Wykonaj" takes them.
enum class EHidingAction {
    HideZeroRowsWithoutFormulas, // "Nie ukrywaj wierszy zawierających formuły, nawet jeśli wynikiem …"
    HideZeroRows,                // "Ukryj wszystkie wiersze zawierające kwoty zerowe"
    ShowAllRows,                 // "Odkryj wszystkie wiersze"
    ShowRowsWithFormulas,        // "Odkryj wiersze zawierające formuły"
};

// Applies the action to rows 4 to the last of a sheet. A zero row whose subordinate rows hold an
// amount other than zero stays, so that a shown amount never loses the position it belongs to.
// True when a flag changed.
bool ApplyHidingAction(TSheet& sheet, EHidingAction action);

// The ticks of the hiding panel: which choices exclude which, and what "Wykonaj" does.
struct THidingChoices {
    bool HideZero = false;
    bool KeepFormulas = false; // enabled only with HideZero
    bool ShowAll = false;
    bool ShowFormulas = false;
    bool AllSheets = false; // "we wszystkich arkuszach"; else "w bieżącym arkuszu"

    void TickHideZero(bool on);
    void TickKeepFormulas(bool on);
    void TickShowAll(bool on);
    void TickShowFormulas(bool on);
    bool KeepFormulasEnabled() const { return HideZero; }
    // "Wykonaj" and the scope boxes.
    bool RunEnabled() const { return HideZero || ShowAll || ShowFormulas; }
    // The first ticked choice in the order of EHidingAction; nothing when none is.
    std::optional<EHidingAction> Action() const;
};

} // namespace bilvor
