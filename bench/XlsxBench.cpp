// The .xlsx of a statement with formulas, from the recalculated statement to the finished file: the
// kind-1 example, and the large generated statement (60 sheets of 200 rows and 12 columns).
// Budgets on the reference machine: 150 ms and 1.5 s.
#include "bench/ScaledStatement.h"

#include "editor/base/TProgress.h"
#include "editor/document/DocumentReader.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"
#include "editor/output/ExcelExport.h"
#include "editor/output/XlsxWorkbook.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace bilvor::bench {
namespace {

// Recalculated as the editor shows it after opening, so that every formula is written as one.
void Recalculate(TWorkbook& book) {
    TFixedClock clock{TDate{2025, 3, 31}};
    TSilentPrompts prompts;
    bool autoRecalculate = true;
    TFormulaEvaluator evaluator{book, clock};
    TRecalculator recalculator{book, evaluator, prompts, autoRecalculate};
    recalculator.RecalculateUntilStable();
}

void WriteXlsx(benchmark::State& state, TWorkbook& book, int budgetMs) {
    Recalculate(book);
    const std::string path = (std::filesystem::temp_directory_path() / "bilvor-bench.xlsx").string();
    TExcelExportOptions options;
    options.Formulas = true;
    TSilentPrompts prompts;
    TNullProgress progress;
    std::size_t valueCells = 0;
    for (auto _ : state) {
        TXlsxWorkbook target(path);
        const TExcelExportResult result = ExportToExcel(book, options, target, prompts, progress);
        if (result.Outcome != TExcelExportResult::EOutcome::Written) {
            state.SkipWithError(result.Error.c_str());
            return;
        }
        valueCells = result.ValueCells.size();
    }
    std::error_code error;
    state.counters["xlsx_kB"] = static_cast<double>(std::filesystem::file_size(path, error)) / 1e3;
    state.counters["value_cells"] = static_cast<double>(valueCells);
    state.counters["sheets"] = book.SheetCount();
    state.counters["budget_ms"] = budgetMs;
    std::filesystem::remove(path, error);
}

void BM_KindOneExampleXlsx(benchmark::State& state) {
    TWorkbook book;
    if (!LoadDocumentFile(KindOneExamplePath(), book).Ok()) {
        state.SkipWithError("the kind-1 example cannot be read");
        return;
    }
    PrepareLoadedWorkbook(book, "1");
    WriteXlsx(state, book, 150);
}
BENCHMARK(BM_KindOneExampleXlsx)->Unit(benchmark::kMillisecond);

void BM_LargeStatementXlsx(benchmark::State& state) {
    TWorkbook book = LargeStatement();
    WriteXlsx(state, book, 1500);
}
BENCHMARK(BM_LargeStatementXlsx)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor::bench

BENCHMARK_MAIN();
