// The electronic statement of the kind-1 example: the export prepared from the loaded statement (lists
// from the sheets, data set from the stored block) and the XML written, attachment included; the same
// for the example copied ten times (180 sheets), whose extra sheets the export must not pay for.
// Budgets on the reference machine: 20 ms and 50 ms.
#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"

#include <benchmark/benchmark.h>

namespace bilvor::bench {
namespace {

void WriteXml(benchmark::State& state, const TWorkbook& book, int budgetMs) {
    const std::string folder = FolderOf(KindOneExamplePath());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        const auto input = PrepareExport(book, "1", 0, folder, error);
        const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("1-0"));
        if (!xml.Ok()) {
            state.SkipWithError(xml.Errors.front().c_str());
            return;
        }
        bytes = xml.FileBytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["xml_kB"] = static_cast<double>(bytes) / 1e3;
    state.counters["sheets"] = book.SheetCount();
    state.counters["budget_ms"] = budgetMs;
}

void BM_KindOneExampleXml(benchmark::State& state) {
    TWorkbook book;
    if (!LoadDocumentFile(KindOneExamplePath(), book).Ok()) {
        state.SkipWithError("the kind-1 example cannot be read");
        return;
    }
    PrepareLoadedWorkbook(book, "1");
    WriteXml(state, book, 20);
}
BENCHMARK(BM_KindOneExampleXml)->Unit(benchmark::kMillisecond);

void BM_ScaledExampleXml(benchmark::State& state) {
    WriteXml(state, ScaledStatement(10), 50);
}
BENCHMARK(BM_ScaledExampleXml)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor::bench

BENCHMARK_MAIN();
