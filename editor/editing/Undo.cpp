/*
 * Keeps cells as they were before a command and takes undo entries back. A TCellRecorder stores
 * each cell once, at its first Record, through CellBefore. Commit drops the cells that ended up as
 * they began and adds one Cells entry for the rest. UndoNewest removes the newest entry and
 * restores its cells with RestoreCell, or applies a value or formula entry to its single cell. It
 * then rebuilds the dependent lists when a formula changed and recalculates each restored cell.
 * Dependent lists are never kept or compared: the formulas in force decide them.
 */
#include "editor/editing/Undo.h"

#include "editor/formula/FormulaForms.h"

namespace bilvor {

TCellBefore CellBefore(const TSheet& sheet, int col, int row) {
    TCellBefore before{col, row, sheet.Cell(col, row).Text, std::nullopt};
    if (const TCellProps* props = sheet.FindProps(col, row)) {
        before.Props = *props;
        // Dropped so that the kept state, and SameCell's comparison with it, ignore reader lists
        // that recalculation rebuilds.
        before.Props->Dependents.clear();
    }
    return before;
}

namespace {

bool SameCell(const TSheet& sheet, const TCellBefore& before) {
    const TCellProps* now = sheet.FindProps(before.Col, before.Row);
    // When the texts differ or either side has no properties, the cell matches only with equal
    // text and properties on neither side: equal text, properties before and none now gives false.
    if (sheet.Cell(before.Col, before.Row).Text != before.Shown || now == nullptr || !before.Props)
        return sheet.Cell(before.Col, before.Row).Text == before.Shown && now == nullptr && !before.Props;
    // A copy, so clearing its dependents leaves the sheet untouched.
    TCellProps withoutLists = *now;
    withoutLists.Dependents.clear();
    return withoutLists == *before.Props;
}

// Gives the cell back what it was; the readers it has now stay listed. True when its formula changed.
bool RestoreCell(TSheet& sheet, const TCellBefore& before) {
    // A cell the sheet no longer contains is skipped and reports no formula change.
    if (!sheet.Contains(before.Col, before.Row))
        return false;
    TCell& cell = sheet.Cell(before.Col, before.Row);
    cell.Text = before.Shown;
    std::vector<TReference> dependents;
    std::string formula;
    if (const TCellProps* now = cell.Props.get()) {
        dependents = now->Dependents;
        formula = now->Formula;
    }
    const std::string& formulaBefore = before.Props ? before.Props->Formula : std::string();
    const bool formulaChanged = formula != formulaBefore;
    // With no properties before and no current readers the properties go; otherwise they stay,
    // defaulted when there were none, so the readers keep their place.
    if (!before.Props && dependents.empty()) {
        cell.Props.Reset();
        return formulaChanged;
    }
    TCellProps& props = sheet.Props(before.Col, before.Row);
    props = before.Props ? *before.Props : DefaultCellProps();
    props.Dependents = std::move(dependents);
    return formulaChanged;
}

} // namespace

void TCellRecorder::Record(int col, int row) {
    // Seen lets only the first call per cell store it, so the entry holds the cell as it was
    // before the command's first change.
    if (!RecordedSheet.Contains(col, row) || !Seen.insert({col, row}).second)
        return;
    Before.push_back(CellBefore(RecordedSheet, col, row));
}

void TCellRecorder::RecordWidthLimits() {
    if (WidthLimits)
        return;
    WidthLimits = true;
    MinColWidths = RecordedSheet.MinColWidths;
    MaxColWidths = RecordedSheet.MaxColWidths;
}

bool TCellRecorder::Commit(TUndoList& undo) {
    TUndoEntry entry;
    entry.Kind = TUndoEntry::EKind::Cells;
    entry.Sheet = RecordedSheet.Name;
    for (TCellBefore& before : Before)
        if (!SameCell(RecordedSheet, before))
            entry.Cells.push_back(std::move(before));
    // Cleared so the recorder can serve the next command.
    Before.clear();
    Seen.clear();
    if (WidthLimits &&
        (MinColWidths != RecordedSheet.MinColWidths || MaxColWidths != RecordedSheet.MaxColWidths)) {
        entry.WidthLimits = true;
        entry.MinColWidths = std::move(MinColWidths);
        entry.MaxColWidths = std::move(MaxColWidths);
    }
    WidthLimits = false;
    if (entry.Cells.empty() && !entry.WidthLimits)
        return false;
    if (!entry.Cells.empty()) {
        // The entry points at the first changed cell: with A1 and B2 recorded and only B2 changed,
        // the entry holds B2 and points at it.
        entry.Col = entry.Cells.front().Col;
        entry.Row = entry.Cells.front().Row;
    }
    undo.Add(std::move(entry));
    return true;
}

TUndoResult UndoNewest(TWorkbook& workbook, TUndoList& undo, TRecalculator& recalculator) {
    TUndoResult result;
    if (undo.Empty())
        return result;
    const TUndoEntry entry = undo.TakeNewest();
    result.Done = true;
    TSheet* sheet = workbook.FindSheet(entry.Sheet);
    // The entry is already removed and Done stays true, so an entry whose sheet is gone is dropped
    // with Sheet -1.
    if (!sheet)
        return result;
    result.Sheet = workbook.IndexOfSheet(sheet);
    result.Col = entry.Col;
    result.Row = entry.Row;

    bool formulasChanged = false;
    std::vector<std::pair<int, int>> restored;
    for (const TCellBefore& before : entry.Cells) {
        if (!sheet->Contains(before.Col, before.Row))
            continue;
        // RestoreCell comes first in the test so it runs even after an earlier formula change.
        formulasChanged = RestoreCell(*sheet, before) || formulasChanged;
        restored.emplace_back(before.Col, before.Row);
    }
    // Value and formula entries hold no cells and act on the one at Col and Row; a formula entry
    // acts only while the cell still has properties.
    if (entry.Cells.empty() && sheet->Contains(entry.Col, entry.Row)) {
        TCell& cell = sheet->Cell(entry.Col, entry.Row);
        if (entry.Kind == TUndoEntry::EKind::Value) {
            cell.Text = entry.Text;
            if (cell.Props) {
                TCellProps& props = sheet->Props(entry.Col, entry.Row);
                props.Val = entry.Value;
                if (!props.IsNumber())
                    props.SetText(workbook.LangID, entry.Text);
            }
            restored.emplace_back(entry.Col, entry.Row);
        } else if (entry.Kind == TUndoEntry::EKind::Formula && cell.Props) {
            TCellProps& props = sheet->Props(entry.Col, entry.Row);
            formulasChanged = props.Formula != entry.Formula;
            props.Formula = entry.Formula;
            props.Hint = FormulaDisplayForm(entry.Formula, workbook);
            props.CellColor = kColourLightYellow;
            props.Editable = false;
            restored.emplace_back(entry.Col, entry.Row);
        }
    }
    if (entry.WidthLimits) {
        sheet->MinColWidths = entry.MinColWidths;
        sheet->MaxColWidths = entry.MaxColWidths;
    }
    for (const auto& [col, row] : restored) {
        const TCellProps* props = sheet->FindProps(col, row);
        if (!props || !props->IsNumber() || props->Merged)
            result.FitRowHeights = true;
    }
    // Rebuilt once, before any recalculation, so each chain follows the restored formulas; each
    // restored cell then starts a chain of its own.
    if (formulasChanged)
        recalculator.RebuildDependents();
    for (const auto& [col, row] : restored) {
        recalculator.StartChain();
        recalculator.RecalculateCell(*sheet, col, row);
    }
    return result;
}

} // namespace bilvor
