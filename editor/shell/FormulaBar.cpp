/*
 * Keeps a selected cell and, once the user types, an edited cell that later selections do not
 * move. While editing, each change of the bar text is evaluated to set the warning and the OK
 * button. Ok turns the text into the stored form, refuses it on a locked statement, a circle or a
 * failing result, and otherwise writes it into the cell and recalculates. Every finished or
 * cancelled edit returns the selection to the edited cell and shows its stored formula again.
 */
#include "editor/shell/FormulaBar.h"

#include "editor/document/StatementLock.h"

#include "editor/formula/FormulaCycles.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/NormaliseFormulaLine.h"

namespace bilvor {

void TFormulaBar::Select(TSheet* sheet, int col, int row) {
    SelectedSheet = sheet;
    SelectedCol = col;
    SelectedRow = row;
    // During an edit, selecting another cell leaves the typed text in the bar.
    if (!Editing())
        BarText = StoredFormulaDisplay();
}

void TFormulaBar::CharacterTyped() {
    // The first typed character pins the edit to the current selection; with nothing selected,
    // Cancel stays off.
    if (!EditedSheet && SelectedSheet) {
        EditedSheet = SelectedSheet;
        EditedCol = SelectedCol;
        EditedRow = SelectedRow;
    }
    CancelOn = EditedSheet != nullptr;
}

void TFormulaBar::TextEdited(const std::string& text) {
    BarText = text;
    if (!EditedSheet)
        CharacterTyped();
    if (!EditedSheet)
        return;
    // An empty bar can never be confirmed.
    if (text.empty()) {
        WarningOn = false;
        OkOn = false;
        return;
    }
    // Trying a formula out must not make the cells it reads depend on anything.
    Evaluator.Announce(std::nullopt);
    // A result of "###" counts as failing; OK stays enabled anyway when SkipFormulaCheck is set.
    const bool fails = Evaluator.EvaluateCellFormula(FormulaStoredForm(text, Book), *EditedSheet) == "###";
    WarningOn = fails;
    OkOn = !fails || Options.SkipFormulaCheck;
}

TFormulaBar::EOutcome TFormulaBar::Ok(TPrompts& prompts, const std::string& caption, bool showWarning) {
    if (!EditedSheet || !OkOn)
        return EOutcome::Cancelled;
    // A locked statement refuses the formula and drops the edit before anything is stored.
    if (StatementLocked(Book)) {
        prompts.Message(caption, kStatementLockedMessage, TPrompts::EIcon::Warning);
        Cancel();
        return EOutcome::Refused;
    }
    std::string stored = FormulaStoredForm(BarText, Book);
    // A formula is kept with its "=" and with the sheet named in every reference, as a loaded
    // one is, so that dependents and reference maintenance find what it reads.
    if (stored.empty() || stored.front() != '=')
        stored.insert(0, "=");
    stored = NormaliseFormulaLine(stored, EditedSheet->Name);
    // Refused even when checking is off, and before asking to confirm: a circle never gives a figure.
    if (const auto cycle = Recalculator.CycleThrough(*EditedSheet, EditedCol, EditedRow, stored)) {
        prompts.Message(caption, CycleRefusedText(*cycle), TPrompts::EIcon::Warning);
        Cancel();
        return EOutcome::Refused;
    }
    if (showWarning && prompts.Ask(caption, kConfirmText, TPrompts::EButtons::YesNo, TPrompts::EAnswer::Yes,
                                   TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes) {
        Cancel();
        return EOutcome::Cancelled;
    }
    Evaluator.Announce(std::nullopt);
    // The normalised text is checked again only after the user has confirmed; SkipFormulaCheck
    // lets a failing formula through.
    if (Evaluator.EvaluateCellFormula(stored, *EditedSheet) == "###" && !Options.SkipFormulaCheck) {
        prompts.Message(caption, kErrorText, TPrompts::EIcon::Warning);
        Cancel();
        return EOutcome::Refused;
    }
    TSheet& sheet = *EditedSheet;
    TCellProps& props = sheet.Props(EditedCol, EditedRow);
    props.Formula = stored;
    // Val holds "0" only until the recalculation below gives the real figure.
    props.Val = "0";
    props.Hint = FormulaDisplayForm(stored, Book);
    // A cell that now holds a formula is no longer typed into and takes the grid colour.
    if (props.Editable) {
        props.Editable = false;
        props.CellColor = kColourGrid;
    }
    // Dependents must be rebuilt first so that the recalculation chain follows the references of
    // the new formula.
    Recalculator.RebuildDependents();
    Recalculator.StartChain();
    Recalculator.RecalculateCell(sheet, EditedCol, EditedRow);
    Recalculator.ReformatSheetNumbers(sheet);
    EndEdit();
    return EOutcome::Stored;
}

std::string TFormulaBar::CycleRefusedText(const std::vector<TReference>& path) {
    // A one-step path means the formula reads its own cell directly.
    if (path.size() == 1)
        return "Formuła nie została zapisana: odczytuje własną komórkę (odwołanie cykliczne " +
               CycleText(path) + "), więc jej wynik nigdy by się nie ustalił.";
    return "Formuła nie została zapisana: przez inne komórki odczytuje własną komórkę (odwołanie cykliczne " +
           CycleText(path) +
           "). Każda z tych komórek odczytuje następną, więc wynik nigdy by się nie ustalił.";
}

void TFormulaBar::Cancel() {
    EndEdit();
}

// Unlike EndEdit, no cell is read, because the sheets may already be gone.
void TFormulaBar::Clear() {
    SelectedSheet = nullptr;
    EditedSheet = nullptr;
    OkOn = false;
    CancelOn = false;
    WarningOn = false;
    BarText.clear();
}

void TFormulaBar::EndEdit() {
    // The selection goes back to the cell that was edited.
    if (EditedSheet) {
        SelectedSheet = EditedSheet;
        SelectedCol = EditedCol;
        SelectedRow = EditedRow;
    }
    EditedSheet = nullptr;
    OkOn = false;
    CancelOn = false;
    WarningOn = false;
    BarText = StoredFormulaDisplay();
}

std::string TFormulaBar::StoredFormulaDisplay() const {
    const TSheet* sheet = Sheet();
    // The result is empty when there is no sheet or the cell has no properties.
    const TCellProps* props = sheet ? sheet->FindProps(Col(), Row()) : nullptr;
    return props ? FormulaDisplayForm(props->Formula, Book) : std::string();
}

} // namespace bilvor
