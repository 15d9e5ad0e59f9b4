// Recalculation of a generated statement: 40 sheets with 10 000 formula cells in running totals
// (chains down a column), window sums and a total carried from sheet to sheet; and the edit of one
// amount that 50 formulas read, from the commit until every dependent is updated.
#include "bench/ScaledStatement.h"
#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/editing/CellEdit.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace bilvor;

using namespace bench::chain;

struct TStatement {
    int FormulaCells = 0;
    TWorkbook Book = bench::ChainStatement(&FormulaCells);
    TFixedClock Clock{TDate{2025, 3, 31}};
    bench::TSilentPrompts Prompts;
    bool AutoRecalculate = true;
    TFormulaEvaluator Evaluator{Book, Clock};
    TRecalculator Recalculator{Book, Evaluator, Prompts, AutoRecalculate};
    TUndoList Undo;
};

void Describe(benchmark::State& state, const TStatement& statement, const std::string& budget) {
    state.counters["formula_cells"] = statement.FormulaCells;
    state.SetLabel(budget + ", " + std::to_string(kSheets) + " sheets");
}

// From stored values that no longer hold (every amount changed): passes until settled.
void BM_RecalculateUntilStableAfterChange(benchmark::State& state) {
    TStatement statement;
    TRecalculator::TStableResult result;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const auto& sheet : statement.Book.Sheets)
            for (int row = kFirstRow; row < kFirstRow + kRowsPerSheet; ++row) {
                TCellProps& amount = sheet->Props(kAmountCol, row);
                amount.Val = std::to_string(row * 100 + round);
                sheet->Cell(kAmountCol, row).Text = *AmountShownText(amount.Val, true);
            }
        state.ResumeTiming();
        result = statement.Recalculator.RecalculateUntilStable();
    }
    state.counters["passes"] = result.Passes;
    Describe(state, statement, "budget 200 ms");
}
BENCHMARK(BM_RecalculateUntilStableAfterChange)->Unit(benchmark::kMillisecond);

// Nothing changed since the last run: one pass proves it.
void BM_RecalculateUntilStableSettled(benchmark::State& state) {
    TStatement statement;
    statement.Recalculator.RecalculateUntilStable();
    TRecalculator::TStableResult result;
    for (auto _ : state)
        result = statement.Recalculator.RecalculateUntilStable();
    state.counters["passes"] = result.Passes;
    Describe(state, statement, "budget 200 ms");
}
BENCHMARK(BM_RecalculateUntilStableSettled)->Unit(benchmark::kMillisecond);

// One typed amount read by 50 formulas: the commit and the recalculation its timer starts.
void BM_TypeAmountWithFiftyDependents(benchmark::State& state) {
    TStatement statement;
    statement.Recalculator.RecalculateUntilStable();
    TSheet& sheet = statement.Book.Sheet(0);
    int round = 0;
    for (auto _ : state) {
        const std::string start = sheet.Cell(kAmountCol, kFirstRow).Text;
        const std::string typed = std::to_string(++round % 1000) + ",25";
        const TCellEditResult edit = CommitTypedText(statement.Book, sheet, kAmountCol, kFirstRow, start,
                                                     typed, statement.Undo, statement.Recalculator);
        statement.Recalculator.StartChain();
        statement.Recalculator.RecalculateCell(sheet, edit.Recalculate->Col, edit.Recalculate->Row);
    }
    const TCellProps& last = *sheet.FindProps(kReaderCol, kFirstRow + kReadersOfOne - 1);
    const long long expected = std::stoll(sheet.FindProps(kAmountCol, kFirstRow)->Val) * kReadersOfOne;
    if (last.Val != std::to_string(expected))
        state.SkipWithError("a dependent was not updated");
    state.counters["dependents"] =
        static_cast<double>(sheet.FindProps(kAmountCol, kFirstRow)->Dependents.size());
    Describe(state, statement, "budget 2 ms");
}
BENCHMARK(BM_TypeAmountWithFiftyDependents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
