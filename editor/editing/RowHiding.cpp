/*
 * Hides and shows rows by setting a HiddenRow flag on their cells, either one row at a time or
 * across a sheet by a panel choice. HideRow and ShowRow extend a row to the rows of its merged
 * areas and, on statement sheets, to its indent subtree. ApplyHidingAction walks the rows from
 * kFirstHidingRow down and picks, per action, which rows to change. THidingChoices keeps the
 * panel's ticks consistent and maps them to one action.
 */
#include "editor/editing/RowHiding.h"

#include "editor/base/Text.h"
#include "editor/document/StructureSheets.h"
#include "editor/editing/RowOperations.h"

#include <algorithm>

namespace bilvor {
namespace {

constexpr int kFirstHidingRow = 4;

bool HeadsTheStructure(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(2, row);
    return props &&
           (StartsWith(props->JPKsymb, "P_ID_") || props->JPKsymb == "Aktywa" || props->JPKsymb == "Pasywa");
}

// An absent props counts as not hidden, so a flag that already matches returns false without
// writing to the sheet.
bool SetCellFlag(TSheet& sheet, int col, int row, bool hidden) {
    const TCellProps* props = sheet.FindProps(col, row);
    if ((props ? props->HiddenRow : false) == hidden)
        return false;
    sheet.Props(col, row).HiddenRow = hidden;
    return true;
}

// Sets the flag on every cell of the row from column 1 and of the other rows of its merged areas.
bool SetRowFlag(TSheet& sheet, int row, bool hidden) {
    bool changed = false;
    for (int col = 1; col < sheet.Columns(); ++col) {
        // The call comes before "|| changed" so short-circuiting never skips a write.
        changed = SetCellFlag(sheet, col, row, hidden) || changed;
        const TMergeRange area = sheet.MergedRange(col, row);
        if (area.Empty)
            continue;
        // The area is clamped to rows 1 to Rows()-1; for the row itself the condition other != row
        // ends the inner loop at once, since the outer loop already covers that row.
        for (int other = std::max(area.Top, 1); other <= std::min(area.Bottom, sheet.Rows() - 1); ++other)
            for (int c = 1; other != row && c < sheet.Columns(); ++c)
                changed = SetCellFlag(sheet, c, other, hidden) || changed;
    }
    return changed;
}

// The rows below row that are subordinate to it: its indent subtree on the statement sheets.
int SubordinateEnd(const TSheet& sheet, int row) {
    return IsEStructureSheet(sheet.Name) ? SubtreeEnd(sheet, row) : row + 1;
}

bool SetRowAndSubordinates(TSheet& sheet, int row, bool hidden) {
    bool changed = false;
    const int end = SubordinateEnd(sheet, row);
    for (int r = row; r < end; ++r)
        changed = SetRowFlag(sheet, r, hidden) || changed;
    return changed;
}

// Only amount cells (CellFormat 1) count, and any Val other than the text "0" makes the row
// non-zero.
bool HasNonZeroAmount(const TSheet& sheet, int row) {
    for (int col = 1; col < sheet.Columns(); ++col)
        if (const TCellProps* props = sheet.FindProps(col, row);
            props && props->CellFormat == 1 && props->Val != "0")
            return true;
    return false;
}

bool SubordinatesZero(const TSheet& sheet, int row) {
    const int end = SubordinateEnd(sheet, row);
    for (int r = row + 1; r < end; ++r)
        if (HasNonZeroAmount(sheet, r))
            return false;
    return true;
}

} // namespace

bool RowHidden(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(1, row);
    return props && props->HiddenRow;
}

bool HideRow(TSheet& sheet, int row) {
    if (row < 1 || row >= sheet.Rows() || HeadsTheStructure(sheet, row))
        return false;
    return SetRowAndSubordinates(sheet, row, true);
}

bool ShowRow(TSheet& sheet, int row) {
    if (row < 1 || row >= sheet.Rows())
        return false;
    return SetRowAndSubordinates(sheet, row, false);
}

// Example: amount cells holding "0" and "0" make a zero row, while "0" and "150" do not; a row
// with no amount cell returns false because amount stays false.
bool IsZeroRow(const TSheet& sheet, int row) {
    bool amount = false;
    for (int col = 1; col < sheet.Columns(); ++col) {
        const TCellProps* props = sheet.FindProps(col, row);
        if (!props || props->CellFormat != 1)
            continue;
        if (props->Val != "0")
            return false;
        amount = true;
    }
    return amount;
}

bool ApplyHidingAction(TSheet& sheet, EHidingAction action) {
    bool changed = false;
    for (int row = kFirstHidingRow; row < sheet.Rows(); ++row) {
        switch (action) {
        case EHidingAction::HideZeroRowsWithoutFormulas:
        case EHidingAction::HideZeroRows:
            // HideRow still refuses the heading rows and takes the subordinates along; the
            // formula-keeping variant also leaves rows with formulas other than note numbers.
            if (IsZeroRow(sheet, row) && SubordinatesZero(sheet, row) &&
                (action == EHidingAction::HideZeroRows || !RowHasFormulas(sheet, row)))
                changed = HideRow(sheet, row) || changed;
            break;
        case EHidingAction::ShowAllRows:
            changed = SetRowFlag(sheet, row, false) || changed;
            break;
        case EHidingAction::ShowRowsWithFormulas:
            // Only the row and its merged rows are shown; its subordinates keep their flags.
            if (RowHasFormulas(sheet, row))
                changed = SetRowFlag(sheet, row, false) || changed;
            break;
        }
    }
    return changed;
}

// Ticking hide-zero clears both show choices; unticking it also clears KeepFormulas, which depends
// on it.
void THidingChoices::TickHideZero(bool on) {
    HideZero = on;
    if (on)
        ShowAll = ShowFormulas = false;
    else
        KeepFormulas = false;
}

void THidingChoices::TickKeepFormulas(bool on) {
    KeepFormulas = on && HideZero;
}

void THidingChoices::TickShowAll(bool on) {
    ShowAll = on;
    if (on)
        ShowFormulas = HideZero = KeepFormulas = false;
}

void THidingChoices::TickShowFormulas(bool on) {
    ShowFormulas = on;
    if (on)
        ShowAll = HideZero = KeepFormulas = false;
}

std::optional<EHidingAction> THidingChoices::Action() const {
    // Both ticked give the formula-keeping variant, because this pair is tested before HideZero
    // alone.
    if (HideZero && KeepFormulas)
        return EHidingAction::HideZeroRowsWithoutFormulas;
    if (HideZero)
        return EHidingAction::HideZeroRows;
    if (ShowAll)
        return EHidingAction::ShowAllRows;
    if (ShowFormulas)
        return EHidingAction::ShowRowsWithFormulas;
    return std::nullopt;
}

} // namespace bilvor
