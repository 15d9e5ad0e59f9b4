/*
 * Builds the lines of the links window for a cell or a note, and unlocks formula cells for typing
 * and puts their formulas back. CellsReadingTheSheet walks the dependent lists of the sheet's
 * inner cells to find formulas on other sheets. CellLinksLines and NoteReferencesLines turn those
 * cells, and a cell's own properties, into lines that keep the cell they name, and LinksText joins
 * the lines into one text. TFormulaLocks changes cell properties in place and records undo in the
 * shared undo list. It then rebuilds dependents and recalculates until stable, so the workbook is
 * consistent again after each call. UnlockAsks decides whether UnlockCells confirms first.
 */
#include "editor/editing/CellLinks.h"
#include "editor/editing/Undo.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/FormulaText.h"

namespace bilvor {
namespace {

constexpr const char* kFixedCell =
    "Tej komórki nie można odblokować do edycji. Jej zawartość wynika ze struktury e-sprawozdania.";
constexpr const char* kUnlockWarning = "UWAGA: Odblokowanie komórki do edycji spowoduje usunięcie formuły. "
                                       "Formułę można przywrócić poleceniem Przywróć formułę w menu Komórka.";
constexpr const char* kRestoreWarning =
    "UWAGA: Wykonanie czynności spowoduje usunięcie z komórki aktualnej zawartości i wstawienie formuły, "
    "która znajdowała się w niej przed jej odblokowaniem do edycji.";
constexpr const char* kDoubleClickWarning =
    "UWAGA: Odblokowanie komórki do edycji spowoduje trwałe usunięcie z niej formuł. Czy na pewno chcesz "
    "wykonać tę operację?";
// Rows 1 to 3 hold the sheet's title.
constexpr int kTitleRows = 3;
// Appended on a new line to every text that Confirm shows.
constexpr const char* kAreYouSure = "Czy na pewno chcesz wykonać tę operację?";

// Names a cell as sheet!address. A note sheet appears under its label through ShownSheetName.
std::string CellLine(const TWorkbook& workbook, const TReference& cell) {
    return ShownSheetName(workbook, cell.Sheet) + "!" + CellAddressText(cell.Col, cell.Row);
}

} // namespace

std::string ShownSheetName(const TWorkbook& workbook, const std::string& sheetName) {
    // Only a note name whose sheet is found with a non-empty label is replaced. An unknown sheet
    // or an empty label falls back to the name as given.
    if (IsNoteName(sheetName))
        if (const TSheet* sheet = workbook.FindSheet(sheetName); sheet && !sheet->NoteLabel.empty())
            return sheet->NoteLabel;
    return sheetName;
}

std::vector<TReference> CellsReadingTheSheet(const TWorkbook& workbook, int sheetIndex) {
    std::vector<TReference> cells;
    // An index outside the workbook gives an empty list before Sheet is touched.
    if (sheetIndex < 0 || sheetIndex >= workbook.SheetCount())
        return cells;
    const TSheet& sheet = workbook.Sheet(sheetIndex);
    // Only the inner block is walked. Columns and rows 0, 1 and the last are left out, so a sheet
    // with three or fewer columns or rows gives no cells.
    for (int col = 2; col <= sheet.Columns() - 2; ++col)
        for (int row = 2; row <= sheet.Rows() - 2; ++row)
            if (const TCellProps* props = sheet.FindProps(col, row))
                for (const TReference& dependent : props->Dependents)
                    if (!EqualsNoCase(dependent.Sheet, sheet.Name))
                        cells.push_back(dependent);
    return cells;
}

std::vector<std::string> ReferencesFromOtherSheets(const TWorkbook& workbook, int sheetIndex) {
    std::vector<std::string> lines;
    for (const TReference& cell : CellsReadingTheSheet(workbook, sheetIndex))
        lines.push_back(CellLine(workbook, cell));
    return lines;
}

namespace {

void AddCellLines(const TWorkbook& workbook, const std::vector<TReference>& cells,
                  std::vector<TLinksLine>& lines) {
    for (const TReference& cell : cells)
        lines.push_back({CellLine(workbook, cell), cell});
}

} // namespace

std::vector<TLinksLine> CellLinksLines(const TWorkbook& workbook, int sheetIndex, int col, int row) {
    std::vector<TLinksLine> lines;
    if (sheetIndex < 0 || sheetIndex >= workbook.SheetCount())
        return lines;
    const TSheet& sheet = workbook.Sheet(sheetIndex);
    if (!sheet.Contains(col, row))
        return lines;
    // A cell without properties of its own is described through DefaultCellProps instead of being
    // refused.
    const TCellProps& props = sheet.FindProps(col, row) ? *sheet.FindProps(col, row) : DefaultCellProps();
    const TReference self{sheet.Name, col, row};
    // Only this address line carries a cell, so choosing it shows the cell. The structure symbol
    // lines and the headings carry none.
    lines.push_back({"Adres komórki: " + CellLine(workbook, self), self});
    if (!props.JPKsymb.empty())
        lines.push_back({"Symbol w strukturze e-sprawozdania: " + props.JPKsymb.Str(), {}});
    if (!props.JPKtype.empty())
        lines.push_back({"Typ komórki w strukturze e-sprawozdania: " + props.JPKtype.Str(), {}});
    if (!props.JPKnextsib.empty())
        lines.push_back(
            {"Wynikająca ze struktury e-sprawozdania nazwa kolejnej pozycji tego samego poziomu: " +
                 props.JPKnextsib.Str(),
             {}});
    // An empty TLinksLine is a blank line without a cell, and such lines separate the sections.
    lines.push_back({});
    if (props.Dependents.empty()) {
        lines.push_back({"Do komórki nie odwołują się żadne formuły.", {}});
    } else {
        lines.push_back({"Do zaznaczonej komórki odwołują się formuły w następujących komórkach:", {}});
        lines.push_back({});
        AddCellLines(workbook, props.Dependents, lines);
    }
    lines.push_back({});
    lines.push_back({});
    // The formula line, in display form and followed by a blank, appears only for a cell that has
    // a formula.
    if (!props.Formula.empty()) {
        lines.push_back({"Formuła:" + FormulaDisplayForm(props.Formula, workbook), {}});
        lines.push_back({});
    }
    lines.push_back({"Do bieżącego arkusza odwołują się formuły w następujących arkuszach:", {}});
    lines.push_back({});
    // This section lists the cells reading any inner cell of the sheet, not only the chosen one.
    // It is therefore the same for every cell of a sheet.
    AddCellLines(workbook, CellsReadingTheSheet(workbook, sheetIndex), lines);
    return lines;
}

std::vector<TLinksLine> NoteReferencesLines(const TWorkbook& workbook, int sheetIndex) {
    // A title line and a blank come first. When no other sheet reads the note, only these two
    // lines are returned.
    std::vector<TLinksLine> lines = {
        {"Do przedmiotowej noty występują odwołania w następujących arkuszach:", {}}, {}};
    AddCellLines(workbook, CellsReadingTheSheet(workbook, sheetIndex), lines);
    return lines;
}

std::string LinksText(const std::vector<TLinksLine>& lines) {
    // The carried cells are dropped, and an empty list gives an empty string.
    std::string text;
    for (const TLinksLine& line : lines)
        text += line.Text + "\n";
    return text;
}

std::string CellLinksText(const TWorkbook& workbook, int sheetIndex, int col, int row) {
    return LinksText(CellLinksLines(workbook, sheetIndex, col, row));
}

bool UnlockAsks(const TSheet& sheet, const TCellSelection& selection, bool showWarning) {
    // A top-left corner outside the sheet counts as having no formula, so nothing is asked.
    const TCellProps* corner = sheet.Contains(selection.Left, selection.Top)
                                   ? sheet.FindProps(selection.Left, selection.Top)
                                   : nullptr;
    // For example, warnings on and a top-left formula give true, while warnings off give false
    // even for a formula cell.
    return showWarning && corner && !corner->Formula.empty();
}

bool TFormulaLocks::Confirm(const std::string& text) {
    // No is the default answer, so only an explicit Yes confirms.
    return Prompts.Ask(Caption, text + "\n" + kAreYouSure, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                       TPrompts::EIcon::Warning) == TPrompts::EAnswer::Yes;
}

bool TFormulaLocks::UnlockCells(TSheet& sheet, const TCellSelection& selection, bool ask) {
    if (!sheet.Contains(selection.Left, selection.Top))
        return false;
    // Only the top-left corner is checked here. Fixed cells elsewhere in the selection are skipped
    // silently in the loop below.
    if (const TCellProps* corner = sheet.FindProps(selection.Left, selection.Top); corner && corner->Fixed) {
        Prompts.Message(Caption, kFixedCell, TPrompts::EIcon::Information);
        return false;
    }
    // The question comes after the fixed-cell refusal, so a refused selection is never asked
    // about.
    if (ask && !Confirm(kUnlockWarning))
        return false;
    // Cells outside the sheet are skipped one by one, so a selection running past the edge still
    // unlocks its part inside.
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        for (int col = selection.Left; col <= selection.Right; ++col) {
            // The structure's own cells stay locked, wherever they stand in the selection.
            const TCellProps* found = sheet.Contains(col, row) ? sheet.FindProps(col, row) : nullptr;
            if (!sheet.Contains(col, row) || (found && found->Fixed))
                continue;
            TUndoEntry entry;
            entry.Kind = TUndoEntry::EKind::Formula;
            entry.Sheet = sheet.Name;
            entry.Col = col;
            entry.Row = row;
            // The whole cell is kept, so that taking the unlocking back leaves it as it was.
            entry.Cells.push_back(CellBefore(sheet, col, row));
            TCellProps& props = sheet.Props(col, row);
            props.CellColor = kColourWhite;
            props.Editable = true;
            // The formula goes into the undo entry before it is cleared. The colour and editable
            // flag are already changed at this point, but CellBefore kept the whole earlier cell.
            entry.Formula = props.Formula;
            Undo.Add(std::move(entry));
            // A cell unlocked before keeps the formula it set aside then.
            if (!props.Formula.empty())
                props.SavedFormula = props.Formula;
            // Val is not touched, so the cell keeps its last computed value as its typed content.
            props.Formula.clear();
            props.Hint.clear();
        }
    // Dependents are rebuilt once, after the whole selection, because the cleared formulas no
    // longer read their sources. Recalculation then follows.
    Recalculator.RebuildDependents();
    Recalculator.RecalculateUntilStable();
    return true;
}

bool TFormulaLocks::UnlockOnDoubleClick(TSheet& sheet, int col, int row, bool showWarning) {
    const TCellProps* props = sheet.Contains(col, row) ? sheet.FindProps(col, row) : nullptr;
    if (props && props->Fixed) {
        Prompts.Message(Caption, kFixedCell, TPrompts::EIcon::Information);
        return false;
    }
    // Cells without properties, already editable cells, cells in rows 1 to 3 and cells without a
    // formula return false without any message.
    if (!props || props->Editable || row <= kTitleRows || props->Formula.empty())
        return false;
    // With warnings off, this question is the only one, and UnlockAsks below then returns false.
    // With warnings on, it is skipped and UnlockAsks returns true for this formula cell, so
    // UnlockCells asks instead.
    if (!showWarning &&
        Prompts.Ask(Caption, kDoubleClickWarning, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                    TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
        return false;
    const TCellSelection cell{col, row, col, row};
    return UnlockCells(sheet, cell, UnlockAsks(sheet, cell, showWarning));
}

bool TFormulaLocks::RestoreFormulas(TSheet& sheet, const TCellSelection& selection, bool ask) {
    // The question comes before any change, so declining leaves the sheet and the undo list
    // untouched.
    if (ask && !Confirm(kRestoreWarning))
        return false;
    // The recorder takes each cell before it changes and commits all of them to the undo list
    // once, at the end.
    TCellRecorder recorder(sheet);
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        for (int col = selection.Left; col <= selection.Right; ++col) {
            // A cell without a set-aside formula keeps what was typed into it.
            TCellProps* props = sheet.Contains(col, row) ? sheet.OwnProps(col, row) : nullptr;
            if (!props || props->SavedFormula.empty())
                continue;
            recorder.Record(col, row);
            props->Formula = props->SavedFormula;
            props->SavedFormula.clear();
            // The value restarts at 0 until the recalculation below computes the restored formula.
            props->Val = "0";
            props->Hint = FormulaDisplayForm(props->Formula, Book);
            // Only cells that were editable are locked and recoloured. A cell that was already
            // locked keeps its colour.
            if (props->Editable) {
                props->Editable = false;
                props->CellColor = kColourGrid;
            }
        }
    Recalculator.RebuildDependents();
    Recalculator.RecalculateUntilStable();
    recorder.Commit(Undo);
    // Returns true even when no selected cell had a set-aside formula.
    return true;
}

} // namespace bilvor
