#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/formula/FormulaCycles.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/ReferenceMaintenance.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace bilvor {

// When formulas are evaluated, in which order, and how results and typed amounts become the value
// and the shown text of a cell.
class TRecalculator {
public:
    // One chain of recalculations through dependents is at most this deep; it also stops cycles.
    static constexpr int kMaxDepth = 50;
    // Repeated workbook passes stop after this many even when shown texts still change.
    static constexpr int kMaxPasses = 21;

    // autoRecalculate is the option "Przeliczaj formuły automatycznie", read where it is kept: while
    // it is off no formula is ever evaluated.
    TRecalculator(TWorkbook& workbook, TFormulaEvaluator& evaluator, TPrompts& prompts,
                  const bool& autoRecalculate)
        : Book(workbook), Evaluator(evaluator), Prompts(prompts), AutoRecalculateOption(autoRecalculate) {}

    // The option must outlive the recalculation; a temporary would not.
    TRecalculator(TWorkbook&, TFormulaEvaluator&, TPrompts&, bool&&) = delete;

    bool AutoRecalculate() const { return AutoRecalculateOption; }
    // Titles the information boxes of RebuildDependents.
    void SetCaption(std::string caption) { Caption = std::move(caption); }

    // Evaluates one cell and, outside a workbook pass, the cells that depend on it. Start a new chain
    // with StartChain.
    void RecalculateCell(TSheet& sheet, int col, int row);
    void StartChain() { Depth = 0; }
    // Each cell (of a sheet found by name, inside its grid) with its own chain.
    void RecalculateCells(const TCellSet& cells);
    // Every cell of the sheet named (without case), following dependents, then number display.
    void RecalculateSheet(const std::string& sheetName);
    // One pass over every cell of every sheet, column by column, without following dependents.
    void RecalculateWorkbook();

    struct TStableResult {
        int Passes = 0;
        bool DocumentChanged = false; // more than one pass was needed
        bool Settled = true;          // the last pass changed no shown text
        std::vector<TFormulaCycle> Cycles;
    };
    // Rebuilds the dependent lists, then repeats workbook passes until the shown texts settle.
    TStableResult RecalculateUntilStable();
    // Clears and recomputes every dependent list from the formula texts, and finds the circles among
    // the formulas: until the next rebuild their cells fail instead of reading their own results.
    void RebuildDependents();
    // The dependent lists after RewriteWorkbookReferences followed the shift of a row, listsFollowed
    // being what it returned: the lists of an inserted row are filled from the readers of the row
    // above, when nothing else needs the rebuild; otherwise the lists are rebuilt.
    void FollowRowShift(const TShift& shift, bool listsFollowed);
    const std::vector<TFormulaCycle>& Cycles() const { return FoundCycles; }
    // The circle the formula would close if the cell held it, in reading order from the cell.
    std::optional<std::vector<TReference>> CycleThrough(const TSheet& sheet, int col, int row,
                                                        const std::string& formula);
    // Number display of every number cell of the sheet, without evaluating anything.
    void ReformatSheetNumbers(TSheet& sheet);
    // Brings the shown text of a number cell into canonical form and sets its value; a text that is
    // not an amount leaves the cell as it was (false).
    bool FormatujLiczbe(TSheet& sheet, int col, int row);

private:
    // A cell that a workbook pass changes: a formula it evaluates, an amount it brings into canonical
    // form. A statement has hundreds of thousands of cells and far fewer of these.
    struct TPassCell {
        TSheet* Sheet = nullptr;
        int Col = 0;
        int Row = 0;
        bool Compared = false; // whether its shown text tells that the document has not settled
        bool Unstored = false; // a text cell with a formula, whose value the file does not keep
    };
    // Also lists the cells of a workbook pass when passCells is given.
    void RebuildDependents(std::vector<TPassCell>* passCells);
    // A workbook pass over the listed cells, as RecalculateWorkbook does it; true when the shown text
    // of a compared cell changed.
    bool RecalculateListed(const std::vector<TPassCell>& cells);
    void EvaluateInto(TSheet& sheet, int col, int row, TCellProps& props);
    bool InCycle(const TSheet& sheet, int col, int row) const;
    // A file keeps no value for a text cell with a formula (a note list, a name): such cells are
    // evaluated before the first pass, so that a document as saved settles in one pass.
    void ShowUnstoredValues(const std::vector<TPassCell>& cells);
    void FollowDependents(const TCellProps& props);
    void AddDependentsOf(TSheet& sheet, int col, int row, const std::string& formula);
    void ReportFailedDependent(const TSheet& target, const TCellAddress& cell, const TSheet& sheet, int col,
                               int row);
    void ReportUnreadableReference(const std::string& reference, const std::string& sheetName,
                                   const std::string& rest);

    TWorkbook& Book;
    TFormulaEvaluator& Evaluator;
    TPrompts& Prompts;
    const bool& AutoRecalculateOption;
    std::string Caption;
    int Depth = 0;
    bool WorkbookPass = false;
    bool ComparedWithoutProps = false; // found by the last rebuild that listed a workbook pass
    std::vector<TFormulaCycle> FoundCycles;
    std::set<std::tuple<std::string, int, int>> CycleCells;
};

// What a recalculation leaves the user to know: every circle of formulas, and a recalculation that
// did not settle. Empty when the figures can be trusted.
std::vector<std::string> RecalculationProblems(const TRecalculator::TStableResult& result);

// Number display applies to CellFormat above 0 except 3.
inline bool ShowsAmount(const TCellProps& props) {
    return props.CellFormat > 0 && props.CellFormat != 3;
}

} // namespace bilvor
