#pragma once

#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"
#include "editor/shell/Options.h"

#include <set>
#include <string>

namespace bilvor {

// The formulas of the open document and what the editor does with them: the evaluator, the recalculation and
// the undo list of typed values. The workbook is the session's, which stays the same object for the whole
// run.
class TEditorFormulas {
public:
    // options are the editor's options of the run, which the options dialog changes.
    TEditorFormulas(TWorkbook& workbook, const TClock& clock, TPrompts& prompts,
                    const TSessionOptions& options)
        : Options(options), Evaluator(workbook, clock),
          Recalculator(workbook, Evaluator, prompts, options.AutoRecalculate), Book(workbook) {}
    TEditorFormulas(const TEditorFormulas&) = delete;
    TEditorFormulas& operator=(const TEditorFormulas&) = delete;

    const TSessionOptions& Options;
    TFormulaEvaluator Evaluator;
    TRecalculator Recalculator;
    TUndoList Undo;

    // After every load and before every save: dependents rebuilt and passes until the shown texts
    // settle, so that a formula reading a later cell is right at once.
    TRecalculator::TStableResult RecalculateDocument() { return Recalculator.RecalculateUntilStable(); }
    // The problems of a recalculation (RecalculationProblems) not yet told since ForgetToldProblems,
    // one paragraph each: a circle found on opening is not reported again before every save.
    std::string UntoldProblems(const TRecalculator::TStableResult& result) {
        std::string untold;
        for (std::string& problem : RecalculationProblems(result))
            if (Told.insert(problem).second)
                untold += (untold.empty() ? "" : "\n\n") + problem;
        return untold;
    }
    // Another document: everything is told afresh.
    void ForgetToldProblems() { Told.clear(); }

    // The grid's commit of a typed text; see CommitTypedText.
    TCellEditResult CommitTypedText(TSheet& sheet, int col, int row, const std::string& startText,
                                    const std::string& typedText) {
        return bilvor::CommitTypedText(Book, sheet, col, row, startText, typedText, Undo, Recalculator);
    }
    // What the short timer after an edit does: the cell and everything that depends on it.
    void RecalculateEditedCell(TSheet& sheet, int col, int row) {
        Recalculator.StartChain();
        Recalculator.RecalculateCell(sheet, col, row);
    }

private:
    TWorkbook& Book;
    std::set<std::string> Told;
};

} // namespace bilvor
