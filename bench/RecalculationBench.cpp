// Recalculation of a generated statement: 40 sheets with 10 000 formula cells in running totals
// (chains down a column), window sums and a total carried from sheet to sheet; and the edit of one
// amount that 50 formulas read, from the commit until every dependent is updated.
#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/editing/CellEdit.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace bilvor;

constexpr int kSheets = 40;
constexpr int kFirstRow = 5;
constexpr int kRowsPerSheet = 125;         // two formulas a row: 250 a sheet, 10 000 in all
constexpr int kAmountCol = 3;              // C: amounts typed by the user
constexpr int kChainCol = 4;               // D: running total, each row reads the one above
constexpr int kSumCol = 5;                 // E: SUM over the last ten amounts
constexpr int kDependentsOfTypedCell = 50; // F: formulas reading one amount of the first sheet
constexpr int kColumns = 8;

class TSilentPrompts : public TPrompts {
public:
    void Message(const std::string&, const std::string& text, EIcon) override {
        throw std::runtime_error(text);
    }
    EAnswer Ask(const std::string&, const std::string&, EButtons, EAnswer answer, EIcon) override {
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const TFileDialog&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const TFileDialog&) override { return std::nullopt; }
};

std::string Reference(const std::string& sheet, int col, int row) {
    return "RANGE('" + sheet + "!" + ColumnLetters(col) + std::to_string(row) + "')";
}

struct TStatement {
    TWorkbook Book;
    TFixedClock Clock{TDate{2025, 3, 31}};
    TSilentPrompts Prompts;
    bool AutoRecalculate = true;
    TFormulaEvaluator Evaluator{Book, Clock};
    TRecalculator Recalculator{Book, Evaluator, Prompts, AutoRecalculate};
    TUndoList Undo;
    int FormulaCells = 0;

    TStatement() {
        for (int s = 0; s < kSheets; ++s) {
            const std::string name = "Arkusz" + std::to_string(s + 1);
            TSheet& sheet = Book.AddSheet(name);
            sheet.SetColumns(kColumns);
            sheet.SetRows(kFirstRow + kRowsPerSheet + 1);
            for (int row = 0; row < sheet.Rows(); ++row)
                for (int col = 0; col < kColumns; ++col)
                    sheet.Props(col, row);
            for (int i = 0; i < kRowsPerSheet; ++i) {
                const int row = kFirstRow + i;
                TCellProps& amount = sheet.Props(kAmountCol, row);
                amount.CellFormat = 1;
                amount.Editable = true;
                amount.Val = std::to_string((s * 1000 + i) * 37 % 100000);
                sheet.Cell(kAmountCol, row).Text = *AmountShownText(amount.Val, true);
                // The first running total carries the previous sheet's last one over.
                const std::string above = i > 0   ? Reference(name, kChainCol, row - 1)
                                          : s > 0 ? Reference("Arkusz" + std::to_string(s), kChainCol,
                                                              kFirstRow + kRowsPerSheet - 1)
                                                  : std::string("0");
                AddFormula(sheet, kChainCol, row, "=" + above + "+" + Reference(name, kAmountCol, row));
                const int from = std::max(kFirstRow, row - 9);
                AddFormula(sheet, kSumCol, row,
                           "=SUM(" + Reference(name, kAmountCol, from) + ":" +
                               Reference(name, kAmountCol, row) + ")");
            }
        }
        TSheet& first = Book.Sheet(0);
        for (int i = 0; i < kDependentsOfTypedCell; ++i)
            AddFormula(first, 6, kFirstRow + i,
                       "=" + Reference(first.Name, kAmountCol, kFirstRow) + "*" + std::to_string(i + 1));
    }

    void AddFormula(TSheet& sheet, int col, int row, const std::string& formula) {
        TCellProps& props = sheet.Props(col, row);
        props.CellFormat = 1;
        props.Formula = formula;
        props.Val = "0";
        ++FormulaCells;
    }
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
    const TCellProps& last = *sheet.FindProps(6, kFirstRow + kDependentsOfTypedCell - 1);
    const long long expected =
        std::stoll(sheet.FindProps(kAmountCol, kFirstRow)->Val) * kDependentsOfTypedCell;
    if (last.Val != std::to_string(expected))
        state.SkipWithError("a dependent was not updated");
    state.counters["dependents"] =
        static_cast<double>(sheet.FindProps(kAmountCol, kFirstRow)->Dependents.size());
    Describe(state, statement, "budget 2 ms");
}
BENCHMARK(BM_TypeAmountWithFiftyDependents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
