// Every statement check, as "Sprawdź sprawozdanie" runs them after each burst of edits: on the large
// generated statement of the document benchmark (60 sheets of 200 rows and 12 columns, "Aktywa" a
// tree of 198 positions) and on the kind-1 example with itself as last year's file (every previous-year
// figure then differs from its current year: about a hundred findings) and the data of the
// electronic statement. Budget on the reference machine: 30 ms each.
#include "bench/ScaledStatement.h"

#include "editor/checks/StatementChecks.h"
#include "editor/document/DocumentReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace bilvor::bench {
namespace {

constexpr int kBudgetMs = 30;

void RunChecks(benchmark::State& state, const TWorkbook& book, const TCheckOptions& options) {
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<TCheckFinding> found = CheckStatement(book, "1", options);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["sheets"] = book.SheetCount();
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_ChecksLargeStatement(benchmark::State& state) {
    const TWorkbook book = LargeStatement();
    RunChecks(state, book, {});
}
BENCHMARK(BM_ChecksLargeStatement)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ChecksKindOneExampleWithLastYear(benchmark::State& state) {
    TWorkbook book;
    if (!LoadDocumentFile(KindOneExamplePath(), book).Ok()) {
        state.SkipWithError("the kind-1 example cannot be read");
        return;
    }
    PrepareLoadedWorkbook(book, "1");
    TCheckOptions options;
    options.LastYear = &book;
    options.DocumentFolder = std::filesystem::path(KindOneExamplePath()).parent_path().string();
    RunChecks(state, book, options);
}
BENCHMARK(BM_ChecksKindOneExampleWithLastYear)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace bilvor::bench

BENCHMARK_MAIN();
