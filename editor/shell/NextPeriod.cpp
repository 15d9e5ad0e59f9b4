/*
 * Turns a freshly loaded statement into the next period's: RollForward changes the workbook, and
 * CarrySessionForward runs it for an open session, then offers to save under a new name.
 */
#include "editor/shell/NextPeriod.h"

#include "editor/document/RollForward.h"
#include "editor/formula/FormulaForms.h"

namespace bilvor {

std::vector<std::string> RollForward(TWorkbook& workbook, const TKindInfo& kind, const TClock& clock,
                                     TProgress& progress, TRecalculator& recalculator,
                                     TColumnOperations& columns) {
    // Dependents are rebuilt before CarryIntoNextPeriod touches any cell.
    recalculator.RebuildDependents();
    progress.Start(kind.KindTitle, "Przenoszenie danych z roku ubiegłego.", 0);
    std::vector<std::string> pointers = CarryIntoNextPeriod(workbook, kind.StatementKind, clock.Today());
    // Last year's restated data do not carry over: the comparative amounts already stand in the
    // previous-year column, which the removal brings next to the current year.
    if (workbook.Variables.Get(TColumnOperations::kRestatedVariable) == "TAK")
        columns.ToggleRestatedColumns(kind);
    // Recalculation follows the restated-column toggle, so it works on the final column layout.
    recalculator.RecalculateUntilStable();
    progress.Finish();
    RefreshFormulaHints(workbook);
    return pointers;
}

std::vector<std::string> CarrySessionForward(TDocumentSession& session, TEditorFormulas& formulas,
                                             TPrompts& prompts, TProgress& progress, const TClock& clock) {
    const TKindInfo& kind = session.Kind();
    // Column changes go to the session's workbook, through the editor's recalculator and undo,
    // with the kind title as the prompts' caption.
    TColumnOperations columns(session.Workbook(), prompts, formulas.Recalculator, formulas.Undo);
    columns.SetCaption(kind.KindTitle);
    std::vector<std::string> pointers =
        RollForward(session.Workbook(), kind, clock, progress, formulas.Recalculator, columns);
    // Saving follows the roll-forward, so the proposed file holds the carried data.
    session.SaveNextPeriodAs();
    return pointers;
}

} // namespace bilvor
